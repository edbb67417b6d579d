#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

#include "model/Asset.h"
#include "model/CollageCell.h"
#include "model/Expected.h"
#include "model/JsonCoding.h"
#include "model/Project.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectGuides.h"
#include "model/ProjectJsonError.h"
#include "model/ProjectPreset.h"
#include "model/PublicationCredit.h"
#include "model/Slide.h"
#include "model/SlideBackground.h"
#include "model/SlideRole.h"
#include "model/SlideTransition.h"
#include "model/StockMetadata.h"
#include "model/TextBlock.h"
#include "model/VideoSettings.h"
#include "model/WebProjectFormat.h"

// A web-edition export may also be refused for naming another application or a newer format.
using WebProjectImportError = ProjectJsonError;

// Turns the JSON export of the earlier web edition into a native envelope. The export is read
// strictly and mapped leniently: every absent or unknown value has a fallback, and ranges are
// left to the validation that callers run on the result.
namespace WebProjectImporter {

// Reads a wrapper export, else a bare state; when neither decodes, the bare-state failure is
// reported.
Expected<ProjectEnvelope, WebProjectImportError> decode(const QByteArray& bytes);

// The mapping steps; pure functions of their arguments.
ProjectState mapState(const WebState& state);
Project mapProject(const WebProject& project);
ExportResolution exportResolution(double base, CanvasFormat format);
Asset mapAsset(const WebAsset& asset);
std::optional<StockPhotoMetadata>
mapStockMetadata(const std::optional<WebStockMetadata>& stock,
                 const std::optional<WebLegacyUnsplash>& legacyUnsplash);
QList<PublicationCredit> mapPublicationCredits(const std::optional<WebPublicationCredits>& credits);

Slide mapSlide(const WebSlide& slide, qsizetype slideIndex, const QSet<QString>& stockAssetIds);
SlideLayout mapLayout(const std::optional<QString>& layout);
qint64 normalizedSpan(std::optional<qint64> span, const std::optional<QString>& layout);
SlideBackground mapBackground(const std::optional<WebBackground>& background);
CollageCell mapCell(const WebCell& cell);
std::optional<BorderSettings> mapSlideBorder(const WebSlide& slide);
WatermarkMode mapWatermarkMode(const std::optional<QString>& mode);
WatermarkSettings mapWatermark(const std::optional<WebWatermark>& watermark);
SlideTransition mapTransition(const std::optional<QString>& transition);
VideoPanDirection mapPanDirection(const std::optional<QString>& direction);
SafeZonePreset mapSafeZonePreset(const std::optional<QString>& storedValue, CanvasFormat format);
TextBlock mapTextBlock(const WebTextBlock& block);
TextAlignment mapTextAlignment(const std::optional<QString>& align);

// Truncates toward zero; numbers beyond the 64-bit range are held at its ends, so that an
// absurd export value reaches the validator as an out-of-range integer.
qint64 saturatedInteger(double value);

} // namespace WebProjectImporter
