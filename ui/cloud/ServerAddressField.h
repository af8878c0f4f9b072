#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace velaro {

class Button;
class CloudService;

// "Indirizzo del server": the address, "Verifica" (the server's health, its version and what it offers) and, while
// signed in, the address locked with the hint on how to change it. Only a successful check while signed out stores
// the typed address.
class ServerAddressField : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 560;

    ServerAddressField(CloudService& cloud, QWidget* parent = nullptr);

    QLineEdit* addressField() const { return m_address; }
    Button* checkButton() const { return m_check; }
    // The outcome of the last check: "✓ …" or "✗ …", hidden before the first one.
    QLabel* passedLine() const { return m_passed; }
    QLabel* failedLine() const { return m_failed; }
    QLabel* signedInHint() const { return m_hint; }
    QLabel* warning() const { return m_warning; }

private:
    void showSession();
    void check();

    CloudService& m_cloud;
    QLineEdit* m_address;
    Button* m_check;
    QLabel* m_passed = nullptr;
    QLabel* m_failed = nullptr;
    QLabel* m_hint;
    QLabel* m_warning;
    bool m_checking = false;
};

} // namespace velaro
