#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace velaro {

struct PickerOption {
    QString id;
    QString label;
    QString color; // palette id: the label is drawn as a chip in it; empty: plain text
    QString icon;  // emoji before the label
    QString hint;  // faint text at the right
};

// The options matching a query, best `fuzzyScore` first (equal scores keep their order); all of them without
// query.
QList<PickerOption> matchPickerOptions(const QList<PickerOption>& options, const QString& query);
// Creation is offered for a non-empty trimmed query that no option's label equals, ignoring letter case.
bool pickerOffersCreation(const QList<PickerOption>& options, const QString& query);

// The option rows of people: their avatar (in the option's colour) and name, no chip.
QWidget* personOptionDrawing(const PickerOption& option);

// A list of options to pick from, searchable when it has more than 6 options or offers creation. Up and Down move
// the highlight, Enter picks the highlighted option (the first one until moved) or creates when nothing is listed.
// The picker only reports; the caller changes the selection.
class SearchablePicker : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSearchThreshold = 6;

    explicit SearchablePicker(QWidget* parent = nullptr);

    void setOptions(const QList<PickerOption>& options);
    void setSelectedIds(const QStringList& ids);
    void setMultiple(bool multiple);
    // Offers "Crea “{query}”"; the picker reports createRequested.
    void setCreatable(bool creatable);
    void setPlaceholder(const QString& placeholder);
    // An entry on top that picks nothing ("Nessuno" by default).
    void setNoneEntry(bool allowed, const QString& label = QStringLiteral("Nessuno"));
    // Draws an option's label part instead of the chip; the picker adds the icon, hint and check mark.
    void setOptionDrawing(std::function<QWidget*(const PickerOption& option)> drawing);

    QString query() const;
    void setQuery(const QString& query);
    bool isSearchShown() const;
    QList<PickerOption> listed() const { return m_listed; }
    bool offersCreation() const { return m_offersCreation; }
    int highlight() const { return m_highlight; }

Q_SIGNALS:
    void picked(const QString& id);
    void pickedNone();
    void createRequested(const QString& label);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void setHighlight(int index);
    void create();
    void choose(int index);

    QLineEdit* m_search;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    QList<PickerOption> m_options;
    QStringList m_selected;
    QList<PickerOption> m_listed;
    QList<QWidget*> m_optionRows; // the rows of m_listed, in order
    std::function<QWidget*(const PickerOption&)> m_drawing;
    QString m_placeholder = QStringLiteral("Cerca…");
    QString m_noneLabel = QStringLiteral("Nessuno");
    bool m_multiple = false;
    bool m_creatable = false;
    bool m_noneAllowed = false;
    bool m_offersCreation = false;
    int m_highlight = 0;
};

} // namespace velaro
