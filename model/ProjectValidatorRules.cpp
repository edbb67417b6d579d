/*
 * Holds the structural rules of a project envelope: identifiers, numeric limits, media sources and
 * asset references. checkStructure() walks from the header through settings, assets and the
 * component library to the slides, handing each part to a small check function. The first broken
 * rule throws a ProjectValidationError and ends the walk, so the order of the checks decides which
 * failure is reported. Path prefixes travel down with the calls, so that a failure can name the
 * exact value. checkComponentLibrary() serves both this walk and callers that judge a library
 * alone.
 */
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "model/CanvasComponent.h"
#include "model/CanvasObjectLookup.h"
#include "model/ManagedPath.h"
#include "model/MediaIntakePolicy.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectValidationError.h"
#include "model/ProjectValidator.h"
#include "model/ProjectValidatorPasses.h"
#include "model/TextUtilities.h"

namespace {

// Paths are only put together when a check fails, so a passing walk builds no strings beyond
// one prefix per object.
[[noreturn]] void fail(const QString& path, const QString& reason)
{
    // The thrown type is not a std::exception, so ProjectValidator catches it by its own type. As
    // this function never returns, callers may dereference an optional right after the check that
    // fails on an empty one.
    throw ProjectValidationError::invalidValue(path, reason);
}

// Prefix "state.project.slides[2]", field ".cells" and index 0 give
// "state.project.slides[2].cells[0]". The field brings its own leading dot.
QString indexed(const QString& prefix, QLatin1String field, qsizetype index)
{
    return prefix + field + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// For a prefix that already ends in the list's name, such as "state.project.assets".
QString indexed(const QString& prefix, qsizetype index)
{
    return prefix + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// NaN and both infinities fail; a finite number passes whatever its size.
void checkFinite(double value, const QString& prefix, QLatin1String suffix)
{
    if (!std::isfinite(value))
        fail(prefix + suffix, QStringLiteral("value must be finite"));
}

void checkRange(double value, double lower, double upper, const QString& prefix,
                QLatin1String suffix)
{
    // This must come before the comparison: NaN is neither below lower nor above upper, so the
    // range test alone would let it through.
    checkFinite(value, prefix, suffix);
    // Both limits are themselves allowed: with 0 to 1, the value 1 passes and 1.01 fails.
    if (value < lower || value > upper)
        fail(prefix + suffix, QStringLiteral("expected %1...%2, got %3")
                                  .arg(defaultNumberText(lower), defaultNumberText(upper),
                                       defaultNumberText(value)));
}

// Integers are judged as double so that one function holds the comparison and the message. The
// limits used here are far below 2^53, up to which a double holds integers exactly, so rounding
// cannot carry a value across a limit.
void checkRange(qint64 value, double lower, double upper, const QString& prefix,
                QLatin1String suffix)
{
    checkRange(double(value), lower, upper, prefix, suffix);
}

void checkNotBlank(const QString& text, const QString& path, const char* reason)
{
    if (isBlank(text))
        fail(path, QString::fromLatin1(reason));
}

// The repeated ids, each once, sorted.
template <class Range, class Id> QStringList duplicates(const Range& items, Id idOf)
{
    // seen holds the ids met so far, repeated those met again, so a, b, a, c, a gives just a. An
    // empty result means that all ids differ.
    QSet<QString> seen;
    QSet<QString> repeated;
    for (const auto& item : items) {
        // The lambdas passed in spell out a reference as return type; without it each call would
        // copy the string.
        const QString& id = idOf(item);
        if (seen.contains(id))
            repeated.insert(id);
        else
            seen.insert(id);
    }
    // QSet has no fixed iteration order, so sorting keeps the ids in the error message the same
    // from run to run.
    QStringList sorted(repeated.cbegin(), repeated.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Stops at the first repeat, as its callers need only a yes or no; duplicates() is for messages
// that list the ids.
bool hasDuplicateReferences(const QList<CanvasObjectReference>& references)
{
    QSet<CanvasObjectReference> seen;
    for (const CanvasObjectReference& reference : references) {
        if (seen.contains(reference))
            return true;
        seen.insert(reference);
    }
    return false;
}

// A position may go down to -1, but a size must be at least 0.01, so an empty frame fails. Each
// value is judged alone: x 0.9 with width 0.5 passes although the sum is above 1.
void checkUnitRect(const UnitRect& frame, const QString& prefix)
{
    checkRange(frame.x, -1, 1, prefix, QLatin1String(".frame.x"));
    checkRange(frame.y, -1, 1, prefix, QLatin1String(".frame.y"));
    checkRange(frame.width, 0.01, 1, prefix, QLatin1String(".frame.width"));
    checkRange(frame.height, 0.01, 1, prefix, QLatin1String(".frame.height"));
}

// The zoom limits come from the caller: shape fills allow 0.25 to 4, slides and collage cells 1 to
// 20.
void checkCrop(const CropSettings& crop, double minimumZoom, double maximumZoom,
               const QString& path)
{
    checkRange(crop.focusX, 0, 1, path, QLatin1String(".focusX"));
    checkRange(crop.focusY, 0, 1, path, QLatin1String(".focusY"));
    checkRange(crop.zoom, minimumZoom, maximumZoom, path, QLatin1String(".zoom"));
}

// Shared by the project's border and a slide's own, so both keep the same limits. A shape's
// cornerRadius is on another scale and ends at 1.
void checkBorder(double width, double cornerRadius, const QString& path)
{
    checkRange(width, 0, 160, path, QLatin1String(".width"));
    checkRange(cornerRadius, 0, 240, path, QLatin1String(".cornerRadius"));
}

// Size, weight and letter spacing have the same limits in checkRunStyle(). Change them in both
// places, or a run could be refused a value that its block allows.
void checkTextStyle(const TextStyle& style, const QString& path)
{
    checkRange(style.fontSize, 12, 320, path, QLatin1String(".fontSize"));
    checkRange(style.fontWeight, 100, 1000, path, QLatin1String(".fontWeight"));
    checkRange(style.lineHeight, 0.6, 2.4, path, QLatin1String(".lineHeight"));
    checkRange(style.letterSpacing, -100, 100, path, QLatin1String(".letterSpacing"));
}

// Only attributes that are set are judged, and at least one must be, so a run with an empty style
// is refused.
void checkRunStyle(const RichTextRunStyle& style, const QString& path)
{
    if (style.isEmpty())
        fail(path, QStringLiteral("rich text run style must define at least one attribute"));
    if (style.fontSize)
        checkRange(*style.fontSize, 12, 320, path, QLatin1String(".fontSize"));
    if (style.fontWeight)
        checkRange(*style.fontWeight, 100, 1000, path, QLatin1String(".fontWeight"));
    if (style.letterSpacing)
        checkRange(*style.letterSpacing, -100, 100, path, QLatin1String(".letterSpacing"));
}

// Runs must lie inside the text, in ascending order and without overlap. Positions count UTF-16
// units, as QString::size() does, so a character written as a surrogate pair takes two.
void checkRuns(const QList<RichTextRun>& runs, qint64 textLength, const QString& prefix)
{
    const QString runsPath = prefix + QLatin1String(".runs");
    // The end of the previous run; 0 lets the first run start at the beginning of the text.
    qint64 end = 0;
    for (qsizetype n = 0; n < runs.size(); ++n) {
        const RichTextRange& range = runs[n].range;
        const auto runPath = [&] { return indexed(runsPath, n); };
        if (range.location < 0)
            fail(runPath() + QLatin1String(".range.location"),
                 QStringLiteral("range location must not be negative"));
        if (range.length < 1)
            fail(runPath() + QLatin1String(".range.length"),
                 QStringLiteral("range length must be greater than zero"));
        // The first test avoids an overflow of location + length for stored values near the qint64
        // maximum; with length at least 1, its subtraction cannot overflow. In a text of 10 units,
        // location 4 with length 6 ends at 10 and passes, while length 7 fails.
        if (range.location > std::numeric_limits<qint64>::max() - range.length ||
            range.location + range.length > textLength)
            fail(runPath() + QLatin1String(".range"),
                 QStringLiteral("range exceeds rich text UTF-16 length"));
        // Comparing with the previous run alone is enough, since each accepted run ends later than
        // the one before it. After a run from 0 to 5, a start at 5 passes and a start at 3 fails.
        if (range.location < end)
            fail(runPath(),
                 QStringLiteral("rich text runs must be normalized and non-overlapping"));
        checkRunStyle(runs[n].style, runPath() + QLatin1String(".style"));
        end = range.location + range.length;
    }
}

// Adds ".shadow" itself, so callers pass the path of the object that owns the shadow.
void checkShadow(const ShapeShadow& shadow, const QString& prefix)
{
    checkRange(shadow.opacity, 0, 1, prefix, QLatin1String(".shadow.opacity"));
    checkRange(shadow.blur, 0, 0.12, prefix, QLatin1String(".shadow.blur"));
    checkRange(shadow.offsetX, -0.25, 0.25, prefix, QLatin1String(".shadow.offsetX"));
    checkRange(shadow.offsetY, -0.25, 0.25, prefix, QLatin1String(".shadow.offsetY"));
}

// Text, rich text, media, icon and shape objects all go through here, so they share one range.
void checkZIndex(qint64 zIndex, const QString& prefix)
{
    checkRange(zIndex, -10000, 10000, prefix, QLatin1String(".zIndex"));
}

// The rotation needs only to be finite: -90 and 720 both pass.
void checkPlacement(const UnitRect& frame, double rotationDegrees, double opacity,
                    const QString& prefix)
{
    checkUnitRect(frame, prefix);
    checkFinite(rotationDegrees, prefix, QLatin1String(".rotationDegrees"));
    checkRange(opacity, 0, 1, prefix, QLatin1String(".opacity"));
}

void checkTextBlock(const TextBlock& block, const QString& prefix)
{
    checkPlacement(block.frame, block.rotationDegrees, block.opacity, prefix);
    checkZIndex(block.zIndex, prefix);
    checkTextStyle(block.style, prefix + QLatin1String(".style"));
}

// The runs are measured against the block's own text. An empty text allows no runs, since a run
// needs a length of at least 1.
void checkRichTextBlock(const RichTextBlock& block, const QString& prefix)
{
    checkPlacement(block.frame, block.rotationDegrees, block.opacity, prefix);
    checkZIndex(block.zIndex, prefix);
    checkTextStyle(block.baseStyle, prefix + QLatin1String(".baseStyle"));
    checkRuns(block.runs, block.text.size(), prefix);
}

// Whether the asset exists is not asked here; the callers see to that with requireAsset(), which
// needs the known ids.
void checkMediaOverlay(const MediaOverlay& overlay, const QString& prefix)
{
    checkPlacement(overlay.frame, overlay.rotationDegrees, overlay.opacity, prefix);
    checkZIndex(overlay.zIndex, prefix);
}

void checkIconOverlay(const IconOverlay& icon, const QString& prefix)
{
    checkPlacement(icon.frame, icon.rotationDegrees, icon.opacity, prefix);
    checkShadow(icon.shadow, prefix);
    checkZIndex(icon.zIndex, prefix);
    checkNotBlank(icon.symbolName, prefix + QLatin1String(".symbolName"),
                  "symbol name must not be empty");
}

// Judges rotation and opacity itself instead of through checkPlacement(), so a bad crop or stroke
// is reported ahead of them.
void checkShapeOverlay(const ShapeOverlay& shape, const QString& prefix)
{
    checkUnitRect(shape.frame, prefix);
    checkCrop(shape.fillCrop, 0.25, 4, prefix + QLatin1String(".fillCrop"));
    checkRange(shape.strokeWidth, 0, 0.2, prefix, QLatin1String(".strokeWidth"));
    checkRange(shape.cornerRadius, 0, 1, prefix, QLatin1String(".cornerRadius"));
    checkFinite(shape.rotationDegrees, prefix, QLatin1String(".rotationDegrees"));
    checkRange(shape.opacity, 0, 1, prefix, QLatin1String(".opacity"));
    checkRange(shape.blurRadius, 0, 0.12, prefix, QLatin1String(".blurRadius"));
    checkShadow(shape.shadow, prefix);
    checkZIndex(shape.zIndex, prefix);
}

// The scales differ by field: contrast runs from 0 to 3 here, while the creative effect's own
// contrast runs from -100 to 100. A grain size of 0 fails, as its range starts at 1.
void checkImageLook(const ImageLook& look, const QString& path)
{
    checkRange(look.filterIntensity, 0, 100, path, QLatin1String(".filterIntensity"));
    checkRange(look.brightness, -100, 100, path, QLatin1String(".brightness"));
    checkRange(look.contrast, 0, 3, path, QLatin1String(".contrast"));
    checkRange(look.saturation, 0, 3, path, QLatin1String(".saturation"));
    checkRange(look.temperature, -100, 100, path, QLatin1String(".temperature"));
    checkRange(look.fade, 0, 100, path, QLatin1String(".fade"));
    checkRange(look.vignette, 0, 100, path, QLatin1String(".vignette"));
    checkRange(look.grainAmount, 0, 100, path, QLatin1String(".grainAmount"));
    checkRange(look.grainSize, 1, 100, path, QLatin1String(".grainSize"));
    checkRange(look.grainRoughness, 0, 100, path, QLatin1String(".grainRoughness"));
    checkRange(look.blurRadius, 0, 80, path, QLatin1String(".blurRadius"));
    // The effect is optional and its checks stand last, so a new check of the look itself must go
    // above this return.
    if (!look.creativeEffect)
        return;
    const CreativeEffect& effect = *look.creativeEffect;
    const QString effectPath = path + QLatin1String(".creativeEffect");
    checkRange(effect.amount, 0, 100, effectPath, QLatin1String(".amount"));
    checkRange(effect.exposure, -100, 100, effectPath, QLatin1String(".exposure"));
    checkRange(effect.contrast, -100, 100, effectPath, QLatin1String(".contrast"));
    checkRange(effect.grain, 0, 100, effectPath, QLatin1String(".grain"));
    checkRange(effect.halation, 0, 100, effectPath, QLatin1String(".halation"));
    checkRange(effect.print, 0, 100, effectPath, QLatin1String(".print"));
    checkRange(effect.motion, 0, 100, effectPath, QLatin1String(".motion"));
}

// An empty optional passes, so a slide may leave out any of its timings.
void checkOptionalRange(const std::optional<double>& value, double lower, double upper,
                        const QString& path, QLatin1String suffix)
{
    if (value)
        checkRange(*value, lower, upper, path, suffix);
}

// The limits match those of checkVideoSettings(), so a duration accepted for the project is
// accepted for a slide too. Keep the two lists in step.
void checkSlideTiming(const SlideTiming& timing, const QString& path)
{
    checkOptionalRange(timing.duration, 0.25, 60, path, QLatin1String(".duration"));
    checkOptionalRange(timing.transitionDuration, 0, 10, path,
                       QLatin1String(".transitionDuration"));
    checkOptionalRange(timing.entryTransitionDuration, 0, 10, path,
                       QLatin1String(".entryTransitionDuration"));
    checkOptionalRange(timing.exitTransitionDuration, 0, 10, path,
                       QLatin1String(".exitTransitionDuration"));
    checkOptionalRange(timing.panDuration, 0.25, 60, path, QLatin1String(".panDuration"));
    if (timing.kenBurns)
        checkRange(timing.kenBurns->scale, 1.01, 1.25, path, QLatin1String(".kenBurns.scale"));
}

// Each duration is judged alone: a transition of 10 beside a slide duration of 0.25 passes.
void checkVideoSettings(const VideoSettings& video, const QString& path)
{
    checkRange(video.frameRate, 1, 120, path, QLatin1String(".frameRate"));
    checkRange(video.slideDuration, 0.25, 60, path, QLatin1String(".slideDuration"));
    checkRange(video.transitionDuration, 0, 10, path, QLatin1String(".transitionDuration"));
    checkRange(video.entryTransitionDuration, 0, 10, path,
               QLatin1String(".entryTransitionDuration"));
    checkRange(video.exitTransitionDuration, 0, 10, path, QLatin1String(".exitTransitionDuration"));
    checkRange(video.panDuration, 0.25, 60, path, QLatin1String(".panDuration"));
    checkRange(video.kenBurns.scale, 1.01, 1.25, path, QLatin1String(".kenBurns.scale"));
    checkRange(video.audio.fadeInDuration, 0, 30, path, QLatin1String(".audio.fadeInDuration"));
    checkRange(video.audio.fadeOutDuration, 0, 30, path, QLatin1String(".audio.fadeOutDuration"));
}

void checkProjectSettings(const Project& project)
{
    const QString root = QStringLiteral("state.project");
    checkRange(project.resolution.width, 1, 8192, root, QLatin1String(".resolution.width"));
    checkRange(project.resolution.height, 1, 8192, root, QLatin1String(".resolution.height"));
    checkRange(project.jpegQuality, 0.8, 1.0, root, QLatin1String(".jpegQuality"));
    checkRange(project.sharpening, 0, 1, root, QLatin1String(".sharpening"));
    checkBorder(project.border.width, project.border.cornerRadius, root + QLatin1String(".border"));
    checkVideoSettings(project.video, root + QLatin1String(".video"));
    checkRange(project.watermark.opacity, 0, 1, root, QLatin1String(".watermark.opacity"));
}

// True when the UTF-8 form of the text is longer than limit bytes, found without converting.
bool utf8LengthExceeds(QStringView text, qint64 limit)
{
    if (text.size() > limit)
        return true; // every UTF-16 unit is at least one UTF-8 byte
    if (text.size() * 3 <= limit)
        return false; // and at most three
    // Only texts that the two quick tests leave open are counted. With a limit of 10, four units
    // of U+00E9 take 8 bytes and stay within it; four of U+20AC take 12 and exceed it.
    qint64 bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            // A surrogate pair is one character of four bytes; the extra step keeps its second
            // half from being counted again.
            bytes += 4;
            ++i;
        } else {
            bytes += 3; // a lone surrogate is written as U+FFFD
        }
        if (bytes > limit)
            return true;
    }
    return false;
}

// Maps A to 0, a to 26 and 0 to 52, each range counting upward. Other characters give -1, among
// them "=" and the "-" and "_" of the URL variant.
int base64Sextet(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

// Standard padded Base64 with no character skipped: white space and line breaks fail too.
std::optional<QByteArray> decodeStrictBase64(QStringView text)
{
    // An empty text passes this test and decodes to an empty array, not to a failure.
    if (text.size() % 4 != 0)
        return std::nullopt;
    qsizetype padding = 0;
    // The length is a multiple of 4 above zero here, so the second last character exists. A "="
    // before the counted padding fails in the loop, as it is no digit.
    if (!text.isEmpty() && text.back() == u'=')
        padding = text[text.size() - 2] == u'=' ? 2 : 1;
    const qsizetype digits = text.size() - padding;
    QByteArray bytes;
    bytes.reserve(text.size() / 4 * 3);
    quint32 accumulator = 0;
    for (qsizetype i = 0; i < digits; ++i) {
        const int sextet = base64Sextet(text[i].unicode());
        if (sextet < 0)
            return std::nullopt;
        accumulator = (accumulator << 6) | quint32(sextet);
        // Four digits of 6 bits fill 24 bits, written as three bytes from the highest down; the
        // cast to char keeps the low 8 bits of each shifted value.
        if (i % 4 == 3) {
            bytes.append(char(accumulator >> 16));
            bytes.append(char(accumulator >> 8));
            bytes.append(char(accumulator));
            accumulator = 0;
        }
    }
    if (padding == 1) {
        // Three digits are left, 18 bits, which the shift lines up as if a zero digit followed.
        // "TWE=" has the digits 19, 22 and 4, giving 0x4D6100 after the shift, of which the bytes
        // 0x4D and 0x61 are kept.
        accumulator <<= 6;
        bytes.append(char(accumulator >> 16));
        bytes.append(char(accumulator >> 8));
    } else if (padding == 2) {
        // Two digits are left, 12 bits: "TQ==" has 19 and 16, giving 0x4D0000 after the shift, of
        // which only 0x4D is kept.
        accumulator <<= 12;
        bytes.append(char(accumulator >> 16));
    }
    return bytes;
}

// Checks form, length, encoding and content in turn. In "data:image/png;base64,AAAA" the comma is
// at index 21, the declared type is "image/png" and the payload decodes to three zero bytes.
void checkDataURL(const QString& text, const QString& path)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // A view into text, like the payload below, so a long data URL is not copied. Without a comma
    // the header stays empty and the next check fails.
    const QStringView header = QStringView(text).left(comma < 0 ? 0 : comma);
    if (comma < 0 || !header.contains(QLatin1String(";base64")))
        fail(path, QStringLiteral("embedded media must be a base64 data URL"));
    // The length is tested before decoding, so an oversized payload is never decoded.
    const QStringView payload = QStringView(text).mid(comma + 1);
    if (utf8LengthExceeds(payload, ProjectValidator::embeddedPayloadLimit()))
        fail(path, QStringLiteral("embedded media exceeds the maximum supported size"));
    const std::optional<QByteArray> bytes = decodeStrictBase64(payload);
    if (!bytes)
        fail(path, QStringLiteral("embedded media is not valid base64"));
    // The scheme's five characters are skipped, not compared; the type is the first piece.
    std::optional<QString> declaredType;
    for (QStringView piece : header.mid(5).tokenize(u';', Qt::SkipEmptyParts)) {
        declaredType = piece.toString();
        // One round is enough, since the pieces after the type are parameters such as "base64".
        break;
    }
    // The policy judges the decoded bytes together with the declared type, and its own description
    // becomes the reason of the failure.
    const auto intake = MediaIntakePolicy::projectAsset().validate(*bytes, declaredType);
    if (!intake)
        fail(path, intake.error().description());
}

void checkPortableAssetPath(const QString& text, const QString& path)
{
    // The checks up to the loop use the trimmed text and give the more specific messages; the
    // canonical check at the end takes the text exactly as stored.
    const QString trimmed = trimmedWhitespaceAndNewlines(text);
    if (trimmed.isEmpty())
        fail(path, QStringLiteral("managed asset path must not be empty"));
    const QString outside =
        QStringLiteral("managed asset path must stay inside the project package");
    if (trimmed.startsWith(QLatin1Char('/')))
        fail(path, outside);
    for (QStringView piece : QStringView(trimmed).tokenize(u'/', Qt::SkipEmptyParts)) {
        // Only a whole piece counts: "a/../b" fails here, while a name such as "a..b" gets past
        // this test.
        if (piece == QLatin1String(".."))
            fail(path, outside);
    }
    // The package reads and writes only canonical paths: any other would open as missing
    // media and lose its file at the next save, so it is refused with the text it has.
    if (!ManagedPath::isCanonical(text)) {
        // The message shows a copy in which control characters, line breaks among them, are
        // replaced, so that a path cannot break up the text the user sees.
        QString shown = text;
        for (QChar& c : shown) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = QChar::ReplacementCharacter;
        }
        fail(path, QStringLiteral("managed asset path \u201c%1\u201d must be a plain path inside "
                                  "the package\u2019s Assets folder")
                       .arg(shown));
    }
}

void checkAssetSource(const AssetSource& source, const QString& path)
{
    // Without a default label the compiler can point out a kind added later that has no rule yet.
    switch (source.kind) {
    case AssetSource::Kind::embeddedDataURL:
        checkDataURL(source.value, path);
        return;
    case AssetSource::Kind::fileReference:
        // Whether the file exists is not looked up, so the result depends on the envelope alone.
        checkNotBlank(source.value, path, "file reference path must not be empty");
        return;
    case AssetSource::Kind::managedFile:
        checkPortableAssetPath(source.value, path);
        return;
    case AssetSource::Kind::remoteURL: {
        // An empty or unparsable text gives an invalid QUrl and fails with the same message as a
        // scheme that is not allowed.
        const QUrl url(source.value);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
            fail(path, QStringLiteral("remote media URLs must use http or https"));
        return;
    }
    }
}

void checkAssets(const QList<Asset>& assets)
{
    // The budget is optional; without one only the side lengths are limited.
    const std::optional<qint64> maxPixels = MediaIntakePolicy::projectAsset().maxPixels;
    for (qsizetype i = 0; i < assets.size(); ++i) {
        const Asset& asset = assets[i];
        const QString prefix = indexed(QStringLiteral("state.project.assets"), i);
        // Either side may be missing, and then the pixel budget is not applied. The range checks
        // must stay ahead of the multiplication: 100000 times 100000 is 10000000000, which qint64
        // holds but a 32-bit integer would not.
        if (asset.width)
            checkRange(*asset.width, 1, 100000, prefix, QLatin1String(".width"));
        if (asset.height)
            checkRange(*asset.height, 1, 100000, prefix, QLatin1String(".height"));
        // Both sides are at most 100000 here, so the product fits.
        if (asset.width && asset.height && maxPixels) {
            const qint64 pixels = *asset.width * *asset.height;
            if (pixels > *maxPixels)
                fail(prefix + QLatin1String(".dimensions"),
                     QStringLiteral("asset dimensions exceed the project media pixel budget (%1 "
                                    "pixels, maximum %2 pixels)")
                         .arg(QString::number(pixels), QString::number(*maxPixels)));
        }
        checkAssetSource(asset.source, prefix + QLatin1String(".source"));
    }
}

// Throws the error kind that carries both ids instead of calling fail(), so the finding names the
// slide by its id and not by an index.
void requireAsset(const QSet<QString>& assetIds, const QString& slideId, const QString& assetId)
{
    if (!assetIds.contains(assetId))
        throw ProjectValidationError::missingAssetReference(slideId, assetId);
}

// Takes the place of a slide id when a component's asset is missing, so the message begins "Slide
// component-library references missing asset".
const QString& componentSlideId()
{
    static const QString id = QStringLiteral("component-library");
    return id;
}

// Each kind's own checks of a component's object, and its assets.
void checkComponentPayload(const TextBlock& block, const QSet<QString>&, const QString& path)
{
    // Text names no asset, so the id set goes unused. It stays in the signature because
    // checkComponentObject() calls every overload with the same arguments.
    checkTextBlock(block, path + QLatin1String(".textBlock"));
}

void checkComponentPayload(const RichTextBlock& block, const QSet<QString>&, const QString& path)
{
    checkRichTextBlock(block, path + QLatin1String(".richTextBlock"));
}

void checkComponentPayload(const ShapeOverlay& shape, const QSet<QString>& assetIds,
                           const QString& path)
{
    checkShapeOverlay(shape, path + QLatin1String(".shapeOverlay"));
    // An asset id kept on a shape with another fill mode is not looked up, and an image fill
    // without an id passes here.
    if (shape.fillMode == ShapeOverlayFillMode::image && shape.fillAssetId)
        requireAsset(assetIds, componentSlideId(), *shape.fillAssetId);
}

void checkComponentPayload(const IconOverlay& icon, const QSet<QString>&, const QString& path)
{
    checkIconOverlay(icon, path + QLatin1String(".iconOverlay"));
}

void checkComponentPayload(const MediaOverlay& overlay, const QSet<QString>& assetIds,
                           const QString& path)
{
    checkMediaOverlay(overlay, path + QLatin1String(".mediaOverlay"));
    requireAsset(assetIds, componentSlideId(), overlay.assetId);
}

void checkComponentObject(const CanvasComponentObject& object, const QSet<QString>& assetIds,
                          const QString& path)
{
    // The type held by the payload picks the overload. The overloads must stand above this
    // function for the generic lambda to find them, and a new payload type needs one of its own.
    std::visit([&](const auto& payload) { checkComponentPayload(payload, assetIds, path); },
               object.payload());
}

void checkObjectGroups(const Slide& slide, const QString& slidePath)
{
    const QString groupsPath = slidePath + QLatin1String(".objectGroups");
    const QStringList repeated =
        duplicates(slide.objectGroups,
                   [](const CanvasObjectGroup& group) -> const QString& { return group.id; });
    if (!repeated.isEmpty())
        fail(groupsPath, QStringLiteral("duplicate object group ids: ") + repeated.join(u", "));
    // Returning here spares slides without groups the building of the lookup, which then serves
    // all groups of the slide.
    if (slide.objectGroups.isEmpty())
        return;
    const CanvasObjectLookup lookup(slide);
    for (qsizetype k = 0; k < slide.objectGroups.size(); ++k) {
        const CanvasObjectGroup& group = slide.objectGroups[k];
        const QString groupPath = indexed(groupsPath, k);
        checkNotBlank(group.name, groupPath + QLatin1String(".name"),
                      "group name must not be empty");
        // Together with the next check this asks for two different objects: a group that lists one
        // object twice has two members but fails as not unique.
        if (group.members.size() < 2)
            fail(groupPath + QLatin1String(".members"),
                 QStringLiteral("object groups require at least two members"));
        if (hasDuplicateReferences(group.members))
            fail(groupPath + QLatin1String(".members"),
                 QStringLiteral("group members must be unique"));
        // Each member must be an object of this same slide. The path gives the member's index, the
        // message its kind and id.
        for (qsizetype m = 0; m < group.members.size(); ++m) {
            const CanvasObjectReference& member = group.members[m];
            if (!lookup.contains(member))
                fail(indexed(groupPath, QLatin1String(".members"), m),
                     QStringLiteral("%1 %2 does not exist on slide %3")
                         .arg(rawValue(member.kind), member.id, slide.id));
        }
    }
}

// Judges the slide's own fields first, then its cells, the five object lists and at last the
// groups. Asset ids are left to checkSlideAssetReferences().
void checkSlide(const Slide& slide, const QString& path)
{
    checkRange(slide.span, 1, 20, path, QLatin1String(".span"));
    checkRange(slide.titleSize, 70, 160, path, QLatin1String(".titleSize"));
    checkRange(slide.captionSize, 70, 160, path, QLatin1String(".captionSize"));
    checkCrop(slide.crop, 1, 20, path + QLatin1String(".crop"));
    checkRange(slide.overlay, 0, 1, path, QLatin1String(".overlay"));
    checkImageLook(slide.imageLook, path + QLatin1String(".imageLook"));
    checkSlideTiming(slide.timing, path + QLatin1String(".timing"));
    if (slide.border)
        checkBorder(slide.border->width, slide.border->cornerRadius,
                    path + QLatin1String(".border"));
    for (qsizetype j = 0; j < slide.cells.size(); ++j) {
        const CollageCell& cell = slide.cells[j];
        const QString cellPath = indexed(path, QLatin1String(".cells"), j);
        checkUnitRect(cell.frame, cellPath);
        checkCrop(cell.crop, 1, 20, cellPath + QLatin1String(".crop"));
        checkFinite(cell.rotationDegrees, cellPath, QLatin1String(".rotationDegrees"));
        checkRange(cell.overlay, 0, 1, cellPath, QLatin1String(".overlay"));
        checkImageLook(cell.imageLook, cellPath + QLatin1String(".imageLook"));
    }
    for (qsizetype j = 0; j < slide.textBlocks.size(); ++j)
        checkTextBlock(slide.textBlocks[j], indexed(path, QLatin1String(".textBlocks"), j));
    for (qsizetype j = 0; j < slide.richTextBlocks.size(); ++j)
        checkRichTextBlock(slide.richTextBlocks[j],
                           indexed(path, QLatin1String(".richTextBlocks"), j));
    for (qsizetype j = 0; j < slide.mediaOverlays.size(); ++j)
        checkMediaOverlay(slide.mediaOverlays[j],
                          indexed(path, QLatin1String(".mediaOverlays"), j));
    for (qsizetype j = 0; j < slide.iconOverlays.size(); ++j)
        checkIconOverlay(slide.iconOverlays[j], indexed(path, QLatin1String(".iconOverlays"), j));
    for (qsizetype j = 0; j < slide.shapeOverlays.size(); ++j)
        checkShapeOverlay(slide.shapeOverlays[j],
                          indexed(path, QLatin1String(".shapeOverlays"), j));
    checkObjectGroups(slide, path);
}

// Kept apart from checkSlide() because it needs the ids of all assets. Failures carry only the
// slide's id, which checkStructure() has found to be unique by then.
void checkSlideAssetReferences(const Slide& slide, const QSet<QString>& assetIds)
{
    if (slide.assetId)
        requireAsset(assetIds, slide.id, *slide.assetId);
    if (const std::optional<QString> backgroundAsset = slide.background.assetId())
        requireAsset(assetIds, slide.id, *backgroundAsset);
    for (const CollageCell& cell : slide.cells) {
        if (cell.assetId)
            requireAsset(assetIds, slide.id, *cell.assetId);
    }
    for (const MediaOverlay& overlay : slide.mediaOverlays)
        requireAsset(assetIds, slide.id, overlay.assetId);
    // An image fill without an asset id is the runtime pass's finding.
    for (const ShapeOverlay& shape : slide.shapeOverlays) {
        // As with components, the id counts only while the fill mode is image, so one left over
        // from another mode does not fail the slide.
        if (shape.fillMode == ShapeOverlayFillMode::image && shape.fillAssetId)
            requireAsset(assetIds, slide.id, *shape.fillAssetId);
    }
}

} // namespace

namespace ProjectValidatorPasses {

void checkStructure(const ProjectEnvelope& envelope)
{
    // The header is judged before the content, so a foreign or newer file is reported as such and
    // not by some value inside it. The comparison distinguishes upper and lower case.
    if (envelope.app != QLatin1String("brelvo"))
        throw ProjectValidationError::unsupportedApp(envelope.app);
    // Versions above 2 are refused; 2 and lower go on to the other checks. The envelope and its
    // state carry separate numbers, each with its own error.
    if (envelope.schemaVersion > 2)
        throw ProjectValidationError::unsupportedSchemaVersion(envelope.schemaVersion);
    if (envelope.state.schemaVersion > 2)
        throw ProjectValidationError::unsupportedStateSchemaVersion(envelope.state.schemaVersion);
    const Project& project = envelope.state.project;
    if (project.slides.isEmpty())
        throw ProjectValidationError::emptySlides();
    const QStringList slideIds =
        duplicates(project.slides, [](const Slide& slide) -> const QString& { return slide.id; });
    if (!slideIds.isEmpty())
        throw ProjectValidationError::duplicateSlideIds(slideIds);
    // This list holds only repeated ids and is empty once the next check has passed. References
    // are checked against knownAssets, filled below.
    const QStringList assetIds =
        duplicates(project.assets, [](const Asset& asset) -> const QString& { return asset.id; });
    if (!assetIds.isEmpty())
        throw ProjectValidationError::duplicateAssetIds(assetIds);
    checkProjectSettings(project);
    checkAssets(project.assets);

    QSet<QString> knownAssets;
    knownAssets.reserve(project.assets.size());
    for (const Asset& asset : project.assets)
        knownAssets.insert(asset.id);
    // The library comes before the slides, so a failure in it hides any on a slide.
    checkComponentLibrary(project.componentLibrary, knownAssets,
                          QStringLiteral("state.project.componentLibrary"));

    // Each slide is judged whole, objects then references, before the next one.
    for (qsizetype i = 0; i < project.slides.size(); ++i) {
        const Slide& slide = project.slides[i];
        checkSlide(slide, indexed(QStringLiteral("state.project.slides"), i));
        checkSlideAssetReferences(slide, knownAssets);
    }
}

// ProjectValidator also calls this directly, so nothing here may rely on checkStructure() having
// run. The caller's path starts the paths built here: "components" gives
// "components.components[0].name" for the first component's name.
void checkComponentLibrary(const CanvasComponentLibrary& library, const QSet<QString>& assetIds,
                           const QString& path)
{
    const QStringList repeated =
        duplicates(library.components,
                   [](const CanvasComponent& component) -> const QString& { return component.id; });
    if (!repeated.isEmpty())
        fail(path, QStringLiteral("duplicate component ids: ") + repeated.join(u", "));
    for (qsizetype i = 0; i < library.components.size(); ++i) {
        const CanvasComponent& component = library.components[i];
        const QString componentPath = indexed(path, QLatin1String(".components"), i);
        checkNotBlank(component.name, componentPath + QLatin1String(".name"),
                      "component name must not be empty");
        const QString objectsPath = componentPath + QLatin1String(".objects");
        // Without this test an empty component would pass, as the loops below would find nothing
        // to check.
        if (component.objects.isEmpty())
            fail(objectsPath, QStringLiteral("components require at least one object"));
        // The uniqueness check takes a list of references, so they are gathered from the objects
        // first.
        QList<CanvasObjectReference> references;
        references.reserve(component.objects.size());
        for (const CanvasComponentObject& object : component.objects)
            references.append(object.reference());
        if (hasDuplicateReferences(references))
            fail(objectsPath, QStringLiteral("component object ids must be unique"));
        // The index and then the kind's own name extend the path, as in
        // ".objects[1].iconOverlay.zIndex" for the second object.
        for (qsizetype j = 0; j < component.objects.size(); ++j)
            checkComponentObject(component.objects[j], assetIds, indexed(objectsPath, j));
    }
}

} // namespace ProjectValidatorPasses
