#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

#include "BrelvoMac/Stock/MediaImportTracker.h"
#include "BrelvoMac/Stock/MediaResultCardModel.h"
#include "model/Project.h"
#include "stock/PagedSearchState.h"
#include "stock/StockImageSearch.h"

// What a card's button asks for: the library only, or the library and the sheet's slide or cell.
enum class StockImportAction { libraryOnly, useSelection };

// Where "Add & Use" puts an asset: a collage cell of the slide, or the slide itself.
struct StockImagePlacement
{
    QString slideId;
    std::optional<QString> cellId;
    bool operator==(const StockImagePlacement&) const = default;
};

// The stock-photo sheet without its widgets: provider, query and filters, the paged results
// and the import bookkeeping. Keys are never held; each check is told whether one exists.
class StockImagePickerState
{
public:
    static constexpr int kPageSize = 24;
    static constexpr int kColumnCount = 4;
    static inline const QString kDownloadQualityKey = QStringLiteral("stockImageDownloadQuality");

    using Results = PagedSearchState<StockPhotoCandidate, StockImageSearchRequest>;
    using Fetch = Results::Fetch;
    using Area = PagedSearchArea;

    static const QList<StockProvider>& providers(); // Unsplash, Pexels, Pixabay

    StockProvider provider() const { return m_provider; }
    // A changed provider brings the filters into its range and empties the results.
    void setProvider(StockProvider provider);
    const QString& query() const { return m_query; }
    void setQuery(const QString& query) { m_query = query; }

    StockImageOrientation orientation() const { return m_orientation; }
    StockImageColor color() const { return m_color; }
    StockImageOrder order() const { return m_order; }
    PexelsImageSize pexelsSize() const { return m_pexelsSize; }
    PixabayCategory pixabayCategory() const { return m_pixabayCategory; }
    // Each changed filter empties the results without searching.
    void setOrientation(StockImageOrientation value) { setFilter(m_orientation, value); }
    void setColor(StockImageColor value) { setFilter(m_color, value); }
    void setOrder(StockImageOrder value) { setFilter(m_order, value); }
    void setPexelsSize(PexelsImageSize value) { setFilter(m_pexelsSize, value); }
    void setPixabayCategory(PixabayCategory value) { setFilter(m_pixabayCategory, value); }

    QList<StockImageOrientation> orientationOptions() const;
    QList<StockImageColor> colorOptions() const;
    QList<StockImageOrder> orderOptions() const;
    void normalizeFilters(StockProvider provider);

    bool canSearch(bool hasKey) const;
    bool canLoadMore(bool hasKey) const { return hasKey && m_results.canLoadMore(); }
    // The fetch to send, or none when nothing may be sent; `locale` as the user's, "en_US".
    std::optional<Fetch> beginSearch(bool reset, bool hasKey, const QString& locale);
    // The request of a fetch, with its page.
    static StockImageSearchRequest request(const Fetch& fetch);
    // False when the outcome was superseded and dropped.
    bool finishSearch(const Fetch& fetch, const StockSearchResult& result);
    void resetResults() { m_results.resetResults(); }

    const Results& results() const { return m_results; }
    Area area() const { return m_results.area(); }
    QList<QList<StockPhotoCandidate>> resultRows() const { return m_results.rows(kColumnCount); }
    QString emptyDescription(bool hasKey) const;
    QString keyHint() const; // "Add a Pexels API key in Brelvo Settings before searching."
    QString searchingTitle() const;
    const std::optional<QString>& errorMessage() const { return m_results.errorMessage(); }
    void setErrorMessage(std::optional<QString> message)
    {
        m_results.setErrorMessage(std::move(message));
    }

    // Imports: false when the candidate is importing already; clears the error line.
    bool startImport(const StockPhotoCandidate& candidate);
    // Success adds it to the imported set; a failure writes the error line.
    void finishImport(const StockPhotoCandidate& candidate, const std::optional<QString>& failure);
    bool isImporting(const StockPhotoCandidate& candidate) const;
    bool isInLibrary(const StockPhotoCandidate& candidate, const Project& liveProject) const;
    const QSet<QString>& importingIds() const { return m_imports.importingIds(); }
    MediaResultCardModel card(const StockPhotoCandidate& candidate, const Project& liveProject,
                              bool hasSelectedSlide) const;

    // The stored preference: "highestAvailable" exactly, anything else optimized.
    static StockImageDownloadQuality downloadQuality(const QString& stored);
    // "Add & Use": the cell when it is on the slide as the sheet was opened, else the slide.
    static std::optional<StockImagePlacement> placement(StockImportAction action,
                                                        const std::optional<Slide>& slide,
                                                        const std::optional<QString>& cellId);
    // "en-US" from "en_US".
    static QString requestLocale(const QString& localeName);

private:
    // Sets a filter; a new value empties the results.
    template <class Value> void setFilter(Value& field, Value value)
    {
        const bool differs = value != field;
        field = value;
        if (differs)
            resetResults();
    }

    StockProvider m_provider = StockProvider::unsplash;
    QString m_query;
    StockImageOrientation m_orientation = StockImageOrientation::any;
    StockImageColor m_color = StockImageColor::any;
    StockImageOrder m_order = StockImageOrder::relevant;
    PexelsImageSize m_pexelsSize = PexelsImageSize::any;
    PixabayCategory m_pixabayCategory = PixabayCategory::any;
    Results m_results{kPageSize};
    MediaImportTracker m_imports;
};
