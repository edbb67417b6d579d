#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class EmptySidebarDestinationState;
class MediaResultCard;
class MediaResultsArea;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What the stock and GIPHY sheets share: the header over the provider's controls, the search
// field, the key hint, the error line and the results grid with its paging. Imports answer to
// the window the sheet opened over, so one that outlives the sheet still completes.
class RemoteMediaSheet : public QDialog
{
    Q_OBJECT

public:
    QList<MediaResultCard*> cards() const;
    QPushButton* loadMoreButton() const;
    QLineEdit* queryField() const { return m_query; }
    QLabel* errorLine() const { return m_error; }
    QLabel* keyHint() const { return m_keyHint; }
    // Beside the key hint: opens Settings, where the key is entered.
    QPushButton* openSettingsButton() const { return m_openSettings; }
    // What the button runs; the application's Settings window unless a test puts its own in.
    static void setSettingsOpener(std::function<void()> opener);
    EmptySidebarDestinationState* emptyState() const;
    MediaResultsArea* resultsArea() const { return m_area; }

protected:
    // The results grid: its columns, and what it shows while empty and while searching.
    struct Results
    {
        int columns;
        QString emptyTitle;
        QString emptySymbol;
        QString searchingTitle; // empty: the grid's own
        QString keyHint;        // empty: set on each refresh
    };

    // The title bar, the header and the controls' column, which the provider's rows go into.
    RemoteMediaSheet(const QString& title, const QString& subtitle, QWidget* parent);

    QWidget* controls() const { return m_controls; }
    QVBoxLayout* controlsColumn() const { return m_controlsColumn; }
    // The search field, named by its placeholder; the caller places it.
    QLineEdit* makeQueryField(const QString& placeholder);
    // Below the controls: the key hint, the error line and the grid. Then the sheet refreshes,
    // again whenever a key is saved in Settings, and the caret starts in the search field.
    void addResults(const Results& results, const std::function<void()>& loadMore,
                    const std::function<void()>& refresh);
    // The key hint and its Settings button, shown while the provider has no key.
    void showKeyHint(bool shown);

    QPointer<QObject> m_importContext;
    QLineEdit* m_query = nullptr;
    QLabel* m_keyHint = nullptr;
    QPushButton* m_openSettings = nullptr;
    QLabel* m_error = nullptr;
    MediaResultsArea* m_area = nullptr;

private:
    QVBoxLayout* m_column = nullptr;
    QWidget* m_controls = nullptr;
    QVBoxLayout* m_controlsColumn = nullptr;
};
