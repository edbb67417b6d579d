#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "BrelvoMac/Sidebar/CreditLibrary.h"
#include "model/Project.h"
#include "model/PublicationCredit.h"

class AdaptiveTileGrid;
class EmptySidebarDestinationState;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class SidebarDestinationContainer;

// The read-only Credits page: the stored credits with search and kind filter, which of them
// the slides use, and the two captions of the used credits to copy.
class CreditsDestinationView : public QWidget
{
    Q_OBJECT

public:
    explicit CreditsDestinationView(QWidget* parent = nullptr);

    void refresh(const Project& project);

    // The window's own query and filter, kept as their stored strings.
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    QString filterRawValue() const { return m_filterRawValue; }
    void setFilterRawValue(const QString& raw);

    void copyInstagramPublicationCredits();
    void copyDetailedPublicationCredits();
    bool didCopyInstagramCredits() const { return m_didCopyInstagram; }
    bool didCopyDetailedCredits() const { return m_didCopyDetailed; }

    // The ids of the cards shown, in order (tests).
    QStringList shownCreditIds() const;
    SidebarDestinationContainer* container() const { return m_container; }

private:
    QWidget* captionCard();
    QLayout* searchControls();
    void rebuildList();
    void updateCopyButtons();

    SidebarDestinationContainer* m_container = nullptr;
    EmptySidebarDestinationState* m_noCredits = nullptr;
    QWidget* m_content = nullptr;
    AdaptiveTileGrid* m_metrics = nullptr;
    QLabel* m_lengthLine = nullptr;
    QLabel* m_lengthWarning = nullptr;
    QPlainTextEdit* m_caption = nullptr;
    QPushButton* m_copyDetailed = nullptr;
    QPushButton* m_copyInstagram = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_filter = nullptr;
    EmptySidebarDestinationState* m_noMatches = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;

    Project m_project;
    QList<PublicationCredit> m_usedCredits;
    std::optional<QList<PublicationCredit>> m_lastUsedCredits; // none before the first build
    QString m_searchText;
    QString m_filterRawValue = QStringLiteral("all");
    bool m_didCopyInstagram = false;
    bool m_didCopyDetailed = false;
};
