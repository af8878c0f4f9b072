#pragma once

#include "core/document/FieldChanges.h"
#include "core/store/AppStore.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/Selector.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;
class QVBoxLayout;

namespace velaro {

class Button;
class ColorSwatches;
class DateField;
class InlineField;
class Popover;
class ProgressBar;
class RichTextEditor;
class SegmentedSwitch;
class Select;

// The dialog of one initiative: title, lane, status, dates, owner, horizon, colour, progress (computed from the
// linked cards or set by hand), the description and the linked cards. Every change is written at once and the
// dialog shows the live initiative; while the initiative is gone it shows nothing.
class InitiativeEditor : public Modal {
    Q_OBJECT

public:
    static constexpr int kWidth = 720;

    InitiativeEditor(AppStore& store, const QString& roadmapId, const QString& initiativeId, QWidget* owner);
    ~InitiativeEditor() override;

    const QString& initiativeId() const { return m_initiativeId; }
    InlineField* titleField() const { return m_title; }
    DateField* startField() const { return m_start; }
    DateField* endField() const { return m_end; }
    QCheckBox* autoProgressBox() const { return m_auto; }
    QSlider* progressSlider() const { return m_slider; }
    QLabel* progressLabel() const { return m_progressLabel; }
    QLineEdit* newCardField() const { return m_newCard; }
    Popover* linkPicker() const;
    // The linked cards' rows, in order.
    QList<QWidget*> cardRows() const;

private:
    using Watched = std::tuple<Ptr<Roadmap>, RecordList<Card>, RecordList<Board>, RecordList<Person>>;

    QWidget* buildBody();
    void refresh();
    void showCards(const Initiative& initiative);
    void edit(const FieldChanges& changes);
    void setStart(const QString& start);
    void setEnd(const QString& end);
    void openLinkPicker();
    void createLinkedCard();
    const Initiative* initiative() const;

    AppStore& m_store;
    QString m_roadmapId;
    QString m_initiativeId;
    std::unique_ptr<Selector<Watched>> m_selector;
    InlineField* m_title;
    Select* m_lane;
    Select* m_status;
    DateField* m_start;
    DateField* m_end;
    Select* m_owner;
    SegmentedSwitch* m_horizon;
    ColorSwatches* m_color;
    Button* m_laneColor;
    QLabel* m_progressLabel;
    QCheckBox* m_auto;
    ProgressBar* m_bar;
    QSlider* m_slider;
    QWidget* m_descriptionSlot;
    RichTextEditor* m_description = nullptr;
    QLabel* m_cardCount;
    Button* m_link;
    QScrollArea* m_cardScroll;
    QVBoxLayout* m_cards;
    QWidget* m_newCardRow;
    QLineEdit* m_newCard;
    Select* m_newCardBoard;
    QPointer<Popover> m_picker;
    RecordList<Person> m_shownPeople;
    RecordList<Board> m_shownBoards;
    QList<Lane> m_shownLanes;
};

} // namespace velaro
