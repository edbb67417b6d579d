/*
 * Converts the bytes of a web export into a native project envelope. The decoder parses once,
 * tries the wrapper shape and then the bare state, refuses foreign or too new documents, and hands
 * the state to the mapping functions. Those build the project from its parts, replacing absent or
 * unknown values with fallbacks but leaving ranges unchecked. Order matters in two places: assets
 * are mapped before slides, which need the ids of stock assets, and missing credits are derived
 * only once the project is complete.
 */
#include "model/WebProjectImporter.h"

#include <cmath>
#include <limits>

#include "model/PublicationCreditBuilder.h"
#include "model/TextUtilities.h"

namespace {

// Applies to the wrapper's and the state's version alike. Only a higher number is refused, so 3
// fails while 2, 1 or no version at all passes.
const qint64 kHighestAcceptedVersion = 2;

Unexpected<WebProjectImportError> refused(ProjectValidationError error)
{
    return Unexpected(WebProjectImportError{std::move(error)});
}

bool isAboveAccepted(const std::optional<qint64>& version)
{
    return version && *version > kHighestAcceptedVersion;
}

// The envelope carries the native identifier and current schema version, not the export's own,
// because the state inside has already been converted.
ProjectEnvelope envelopeOf(const WebState& state)
{
    return ProjectEnvelope{ProjectEnvelope::currentAppIdentifier,
                           ProjectEnvelope::currentSchemaVersion,
                           WebProjectImporter::mapState(state)};
}

} // namespace

namespace WebProjectImporter {

Expected<ProjectEnvelope, WebProjectImportError> decode(const QByteArray& bytes)
{
    // Both shapes are read from one parse: a document that is not JSON fails both alike.
    const Expected<QJsonValue, JsonDecodingError> document = parseJsonDocument(bytes);
    if (!document)
        return Unexpected(WebProjectImportError{document.error()});
    const Expected<WebWrapper, JsonDecodingError> wrapper = decodeJson<WebWrapper>(*document);
    // Any wrapper failure leads here, not only a missing "state" key. A wrapper with one bad
    // nested value is therefore also tried as a bare state, and the error returned comes from that
    // second attempt.
    if (!wrapper) {
        const Expected<WebState, JsonDecodingError> state = decodeJson<WebState>(*document);
        if (!state)
            return Unexpected(WebProjectImportError{state.error()});
        if (isAboveAccepted(state->schemaVersion))
            return refused(
                ProjectValidationError::unsupportedStateSchemaVersion(*state->schemaVersion));
        return envelopeOf(*state);
    }
    // A wrapper that names no application is accepted; a bare state has no such name to check.
    if (wrapper->app && *wrapper->app != ProjectEnvelope::currentAppIdentifier)
        return refused(ProjectValidationError::unsupportedApp(*wrapper->app));
    if (isAboveAccepted(wrapper->schemaVersion))
        return refused(ProjectValidationError::unsupportedSchemaVersion(*wrapper->schemaVersion));
    // The inner version is checked apart from the outer one, so a wrapper of version 2 holding a
    // state of version 3 is still refused.
    if (isAboveAccepted(wrapper->state.schemaVersion))
        return refused(
            ProjectValidationError::unsupportedStateSchemaVersion(*wrapper->state.schemaVersion));
    return envelopeOf(wrapper->state);
}

ProjectState mapState(const WebState& web)
{
    Project project = mapProject(web.project);
    std::optional<QString> selectedSlideId;
    // The selection starts at the first slide and moves only if the exported id matches a mapped
    // slide. With slides a and b, a stored id of x selects a. The result thus names an existing
    // slide, or nothing when there are no slides.
    if (!project.slides.isEmpty()) {
        selectedSlideId = project.slides.first().id;
        if (web.selectedSlideId) {
            for (const Slide& slide : project.slides) {
                if (slide.id == *web.selectedSlideId) {
                    selectedSlideId = slide.id;
                    break;
                }
            }
        }
    }
    // Must follow mapProject, as the builder reads the finished project. An export with even one
    // credit of its own keeps its list as it is.
    if (project.publicationCredits.isEmpty())
        project.publicationCredits = PublicationCreditBuilder::creditsForProjectLibrary(project);
    return ProjectState{ProjectEnvelope::currentSchemaVersion, project, selectedSlideId};
}

Project mapProject(const WebProject& web)
{
    Project project;
    project.id = web.id.value_or(QStringLiteral("project-imported"));
    project.title = web.title.value_or(QString());
    project.subtitle = web.subtitle;
    // Settled first, because the resolution, the preset and the safe zone below all depend on the
    // format.
    project.format =
        web.ratio ? canvasFormatFromRawValue(*web.ratio).value_or(CanvasFormat::portraitFourFive)
                  : CanvasFormat::portraitFourFive;
    project.resolution = exportResolution(web.resolution.value_or(1080), project.format);
    project.preset =
        matchingProjectPreset(project.format, project.resolution).value_or(ProjectPreset::custom);
    project.exportFormat = web.exportFormat && *web.exportFormat == QLatin1String("png")
                               ? ImageExportFormat::png
                               : ImageExportFormat::jpeg;
    // Percent becomes a fraction, 90 giving 0.9. Nothing is clamped, so 150 passes on as 1.5 for
    // the validator to judge.
    project.jpegQuality = web.jpegQuality ? *web.jpegQuality / 100 : 0.95;
    project.sharpening = web.sharpen ? *web.sharpen / 100 : 0.28;
    // An empty colour counts as absent and becomes white.
    project.border =
        BorderSettings{web.borderWidth.value_or(0),
                       web.borderColor && !web.borderColor->isEmpty() ? *web.borderColor
                                                                      : QStringLiteral("#ffffff"),
                       web.borderRadius.value_or(0)};
    std::optional<GuideMode> guideMode;
    if (web.guideMode)
        guideMode = guideModeFromRawValue(*web.guideMode);
    // A recognised mode name wins over the older on/off flag. Comparing the optional with true is
    // false when it is empty, so a missing flag means off.
    project.guideMode =
        guideMode.value_or(web.guidesEnabled == true ? GuideMode::safe : GuideMode::off);
    project.safeZonePreset = mapSafeZonePreset(web.safeZonePreset, project.format);

    const SlideTransition transition = mapTransition(web.videoTransitionType);
    // The fallback depends on the transition just mapped, so the transition has to be known first.
    const double transitionDuration =
        web.videoTransitionDuration.value_or(defaultDuration(transition));
    VideoSettings video;
    video.exportPreset = MP4ExportPreset::socialHighQuality;
    video.frameRate = web.videoFps ? saturatedInteger(*web.videoFps) : 30;
    // The fallback here is 2.5 seconds, not the 4.0 that a new project's settings start with.
    video.slideDuration = web.videoSlideDuration.value_or(2.5);
    video.transition = transition;
    video.transitionDuration = transitionDuration;
    // The export has one transition and one duration, which are repeated for entry and exit.
    video.entryTransition = transition;
    video.entryTransitionDuration = transitionDuration;
    video.exitTransition = transition;
    video.exitTransitionDuration = transitionDuration;
    video.usesSlideTransitions = false;
    video.panDirection = mapPanDirection(web.videoPanDirection);
    video.panDuration = web.videoPanDuration.value_or(6);
    // The web records hold no motion or soundtrack settings, so both start switched off.
    video.kenBurns = KenBurnsSettings{false, KenBurnsMotion::auto_, 1.08};
    video.audio = VideoAudioSettings{std::nullopt, 0, 0, false};
    project.video = video;

    project.assets.clear();
    project.assets.reserve(web.assets.size());
    // Collects the assets that ended up with stock metadata; mapSlide takes this set, so the asset
    // loop must finish before the slides are mapped.
    QSet<QString> stockAssetIds;
    for (const WebAsset& webAsset : web.assets) {
        Asset asset = mapAsset(webAsset);
        // The id is copied into the set before the asset is moved from below.
        if (asset.providerMetadata)
            stockAssetIds.insert(asset.id);
        project.assets.append(std::move(asset));
    }
    project.componentLibrary = CanvasComponentLibrary{};
    project.slides.clear();
    project.slides.reserve(web.slides.size());
    for (qsizetype i = 0; i < web.slides.size(); ++i)
        project.slides.append(mapSlide(web.slides[i], i, stockAssetIds));
    project.watermark = mapWatermark(web.watermark);
    project.publicationCredits = mapPublicationCredits(web.publicationCredits);
    return project;
}

// The base is the width, and the height is the width divided by the aspect ratio. The width is
// truncated but the height rounded: 1080.9 at a ratio of 0.8 gives 1080 by 1351, the quotient
// being 1351.125.
ExportResolution exportResolution(double base, CanvasFormat format)
{
    // std::round halves away from zero; an overflowing quotient is infinite and saturates.
    return ExportResolution{saturatedInteger(base),
                            saturatedInteger(std::round(base / aspectRatio(format)))};
}

Asset mapAsset(const WebAsset& web)
{
    Asset asset;
    asset.id = web.id;
    // The prefixes are compared case-sensitively, and whatever matches none of them is kept as a
    // file reference.
    if (web.src.startsWith(QLatin1String("data:")))
        asset.source = AssetSource::embeddedDataURL(web.src);
    else if (web.src.startsWith(QLatin1String("http://")) ||
             web.src.startsWith(QLatin1String("https://")))
        asset.source = AssetSource::remoteURL(web.src);
    else
        asset.source = AssetSource::fileReference(web.src);
    asset.mediaType = MediaType::image;
    asset.filename = web.name;
    if (web.stock) {
        asset.width = web.stock->width;
        asset.height = web.stock->height;
        asset.copyright = web.stock->copyright;
    }
    asset.providerMetadata = mapStockMetadata(web.stock, web.unsplash);
    if (asset.providerMetadata)
        asset.author = asset.providerMetadata->authorName;
    return asset;
}

// Prefers the newer stock record, but only if its provider is recognised; otherwise it falls
// through to the older Unsplash record, and without that returns nothing.
std::optional<StockPhotoMetadata>
mapStockMetadata(const std::optional<WebStockMetadata>& stock,
                 const std::optional<WebLegacyUnsplash>& legacyUnsplash)
{
    if (stock) {
        if (const std::optional<StockProvider> provider =
                stockProviderFromRawValue(stock->provider.value_or(QString()))) {
            return StockPhotoMetadata{*provider,
                                      stock->id.value_or(QString()),
                                      stock->creditName.value_or(QString()),
                                      stock->creditUrl,
                                      stock->htmlUrl,
                                      stock->copyright};
        }
    }
    if (legacyUnsplash) {
        const WebLegacyUnsplash& u = *legacyUnsplash;
        return StockPhotoMetadata{StockProvider::unsplash,
                                  u.id.value_or(QString()),
                                  u.userName ? *u.userName : u.authorName.value_or(QString()),
                                  u.userUrl,
                                  u.htmlUrl,
                                  u.copyright};
    }
    return std::nullopt;
}

QList<PublicationCredit> mapPublicationCredits(const std::optional<WebPublicationCredits>& credits)
{
    QList<PublicationCredit> result;
    if (!credits || !credits->items)
        return result;
    for (const WebPublicationCredit& item : *credits->items) {
        // The id joins provider and photo id, such as unsplash-abc, or credit-abc when no provider
        // is given. The source address replaces a missing photo id. With neither, a fresh UUID is
        // used, so importing the same file twice gives different ids.
        QString id = item.provider.value_or(QStringLiteral("credit")) + QLatin1Char('-');
        if (item.photoId)
            id += *item.photoId;
        else if (item.sourceUrl)
            id += *item.sourceUrl;
        else
            id += newUppercaseUuid();
        PublicationCredit credit;
        credit.id = id;
        // The id above keeps the provider's text even when this lookup does not recognise it.
        if (item.provider)
            credit.provider = stockProviderFromRawValue(*item.provider);
        credit.authorName = item.authorName.value_or(QString());
        credit.sourceURL = item.sourceUrl;
        credit.licenseName = item.copyright;
        result.append(credit);
    }
    return result;
}

qint64 saturatedInteger(double value)
{
    constexpr double kTwoToThe63 = 9223372036854775808.0;
    // Tested first because every comparison with NaN is false, so it would otherwise reach the
    // cast.
    if (std::isnan(value))
        return 0; // the decoder refuses non-finite numbers; kept defined all the same
    // The bound is 2 to the 63rd, one more than the largest qint64, since that maximum has no
    // exact double. Casting a double outside the integer range is undefined, so such values must
    // return before the cast.
    if (value >= kTwoToThe63)
        return std::numeric_limits<qint64>::max();
    if (value <= -kTwoToThe63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value); // truncates toward zero
}

} // namespace WebProjectImporter
