#pragma once

#include <QList>

#include <functional>
#include <memory>

#include "BrelvoMac/Stock/GiphyMediaPickerState.h"
#include "BrelvoMac/Stock/RemoteMediaSheet.h"

class ProjectDocumentEditor;
class QButtonGroup;
class QComboBox;
class QAbstractButton;
class QPushButton;

// What the GIPHY sheet is opened with: the slide "Add & Use" places on, the window's editor,
// and who hears of each overlay placed.
struct GiphyMediaPickerRequest
{
    Project project;
    QString slideId;
    std::function<ProjectDocumentEditor()> editor;
    std::function<void(const QString& overlayId)> onInserted;
};

// The GIPHY sheet: search GIPHY or list its trending items with the user's key, page through
// them in a grid of four, and add GIFs and stickers to the library or onto the slide. Fetches
// answer to the sheet; imports answer to the window, so one that outlives the sheet still
// completes and closing the window ends it.
class GiphyMediaPickerView : public RemoteMediaSheet
{
    Q_OBJECT

public:
    GiphyMediaPickerView(GiphyMediaPickerRequest request, QWidget* parent = nullptr);
    ~GiphyMediaPickerView() override;

    // Opens a sheet over `parent`'s window; it deletes itself when closed.
    static GiphyMediaPickerView* present(QWidget* parent, GiphyMediaPickerRequest request);

    const GiphyMediaPickerState& state() const { return m_state; }
    void setBrowseMode(GiphyBrowseMode mode);
    void setContentType(GiphyContentType type);
    void setRating(const QString& rating);
    void setQuery(const QString& query);
    void fetch(bool reset);
    void startImport(const GiphySearchResult& result, GiphyImportAction action);
    void refresh();

    QPushButton* fetchButton() const { return m_fetch; }
    QComboBox* ratingMenu() const { return m_rating; }

private:
    void rebuildGrid();
    void requestResults(const GiphyMediaPickerState::Fetch& fetch,
                        std::shared_ptr<GiphySearching> client);

    GiphyMediaPickerRequest m_request;
    GiphyMediaPickerState m_state;

    QList<QAbstractButton*> m_modeButtons;
    QList<QAbstractButton*> m_typeButtons;
    QPushButton* m_fetch = nullptr;
    QComboBox* m_rating = nullptr;
    QList<GiphySearchResult> m_shownResults;
    bool m_refreshing = false;
};
