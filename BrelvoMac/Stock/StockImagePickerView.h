#pragma once

#include <QList>

#include <functional>
#include <optional>

#include "BrelvoMac/Sidebar/AssetsDestinationView.h"
#include "BrelvoMac/Stock/RemoteMediaSheet.h"
#include "BrelvoMac/Stock/StockImagePickerState.h"

class QComboBox;
class QAbstractButton;
class QPushButton;
class QToolButton;

// The stock-photo sheet: search Unsplash, Pexels or Pixabay with the user's key, page through
// the results in a grid of four and add photos to the library or to the slide or cell the
// sheet was opened for. Searches answer to the sheet; imports answer to the window, so one
// that outlives the sheet still completes and closing the window ends it.
class StockImagePickerView : public RemoteMediaSheet
{
    Q_OBJECT

public:
    StockImagePickerView(StockImagePickerRequest request, QWidget* parent = nullptr);
    ~StockImagePickerView() override;

    // Opens a sheet over `parent`'s window; it deletes itself when closed.
    static void present(QWidget* parent, StockImagePickerRequest request);

    const StockImagePickerState& state() const { return m_state; }
    void setProvider(StockProvider provider);
    void setQuery(const QString& query);
    void search();
    void loadMore();
    void startImport(const StockPhotoCandidate& candidate, StockImportAction action);
    // Redraws from the state, the live project and the current keys.
    void refresh();

    QPushButton* searchButton() const { return m_search; }
    QComboBox* filterMenu(const QString& title) const;
    QWidget* filterPanel() const { return m_filters; }
    QToolButton* filtersDisclosure() const { return m_disclosure; }
    // Unsplash, Pexels and Pixabay, as the segments show them.
    QList<QAbstractButton*> providerButtons() const { return m_providerButtons; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void tintProviders();
    void buildFilters();
    void refreshFilters();
    void fetch(bool reset);
    void rebuildGrid();
    bool hasKey() const;
    QString downloadQualityRaw() const;

    StockImagePickerRequest m_request;
    StockImagePickerState m_state;

    QList<QAbstractButton*> m_providerButtons;
    QPushButton* m_search = nullptr;
    QToolButton* m_disclosure = nullptr;
    QWidget* m_filters = nullptr;
    QComboBox* m_orientation = nullptr;
    QComboBox* m_color = nullptr;
    QComboBox* m_quality = nullptr;
    QComboBox* m_order = nullptr;
    QComboBox* m_size = nullptr;
    QComboBox* m_category = nullptr;
    QWidget* m_orderField = nullptr;
    QWidget* m_sizeField = nullptr;
    QWidget* m_categoryField = nullptr;
    QList<StockPhotoCandidate> m_shownCandidates;
    bool m_refreshing = false;
};
