#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

#include "BrelvoMac/Sidebar/AssetsDestinationView.h"
#include "BrelvoMac/Stock/StockImagePickerState.h"

class EmptySidebarDestinationState;
class MediaResultCard;
class MediaResultsArea;
class QComboBox;
class QLabel;
class QLineEdit;
class QAbstractButton;
class QPushButton;
class QToolButton;

// The stock-photo sheet: search Unsplash, Pexels or Pixabay with the user's key, page through
// the results in a grid of four and add photos to the library or to the slide or cell the
// sheet was opened for. Searches answer to the sheet; imports answer to the window, so one
// that outlives the sheet still completes and closing the window ends it.
class StockImagePickerView : public QDialog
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

    QList<MediaResultCard*> cards() const;
    QPushButton* searchButton() const { return m_search; }
    QPushButton* loadMoreButton() const;
    QLineEdit* queryField() const { return m_query; }
    QLabel* errorLine() const { return m_error; }
    QLabel* keyHint() const { return m_keyHint; }
    EmptySidebarDestinationState* emptyState() const;
    MediaResultsArea* resultsArea() const { return m_area; }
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
    QPointer<QObject> m_importContext;

    QList<QAbstractButton*> m_providerButtons;
    QLineEdit* m_query = nullptr;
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
    QLabel* m_keyHint = nullptr;
    QLabel* m_error = nullptr;
    MediaResultsArea* m_area = nullptr;
    QList<StockPhotoCandidate> m_shownCandidates;
    bool m_refreshing = false;
};
