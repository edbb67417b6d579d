#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "BrelvoMac/Settings/APIKeyStore.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The state of one API-key row.
struct CredentialStatus
{
    enum class Kind {
        notLoaded,   // the store has not answered yet
        empty,       // no key anywhere
        stored,      // the store holds the key
        environment, // the provider's environment variable is in force
        failed,      // the last Save or Clear failed
        saving,      // a Save waits for the store (which may be asking for its password)
        clearing,    // a Clear waits for the store
    };
    Kind kind = Kind::notLoaded;
    QString message; // failed

    // After loading: the environment first, then the store's answer.
    static CredentialStatus loaded(const APIKeyStore& store, APIKeyProvider provider);
    // "Not loaded", "Missing", "Stored", "Environment", "Failed", "Saving…", "Clearing…"
    QString text() const;
    bool operator==(const CredentialStatus&) const = default;
};

// Enter, show, save and clear one provider's key. The key itself appears only in the field.
class APIKeySettingsRow : public QWidget
{
    Q_OBJECT

public:
    APIKeySettingsRow(APIKeyProvider provider, APIKeyStore& store, QWidget* parent = nullptr);

    APIKeyProvider provider() const { return m_provider; }
    const CredentialStatus& status() const { return m_status; }
    // Why the row stands as it does, in words: shown under the field, not only as a tooltip.
    QString detailText() const;
    bool isShowingKey() const { return m_showingKey; }

    void load();
    void save();
    void clear();
    void setShowingKey(bool showing);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateSymbols();
    void setStatus(CredentialStatus status);
    void updateSaveEnabled();
    void storeChanged();
    // Counts in the store's answer to a save or clear; false, the failure shown, when it failed.
    bool takeStoreAnswer(const std::optional<QString>& failure);
    // While the environment variable is set, its key stays the one in use whatever is stored.
    CredentialStatus statusAfterChange(CredentialStatus::Kind stored) const;

    APIKeyProvider m_provider;
    APIKeyStore& m_store;
    CredentialStatus m_status;
    bool m_showingKey = false;
    bool m_edited = false; // typed since the last load; a store refresh then keeps the text
    int m_pending = 0;     // saves and clears the store has not answered yet
    QLineEdit* m_keyField = nullptr;
    QToolButton* m_eye = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QLabel* m_providerSymbol = nullptr;
    QLabel* m_statusIcon = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_detailLabel = nullptr;
};
