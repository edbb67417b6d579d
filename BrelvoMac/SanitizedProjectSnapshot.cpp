/*
 * Reduces a project to a record of counts, lengths, flags, numbers and enum values, and converts
 * that record to JSON and back. build copies the envelope's basics, calls the make functions for
 * the project, its assets and its slides, and adds the validator's verdict with quoted values
 * filtered out. Most records list their keys once in a fields template, which writtenFields and
 * readFields both walk; the top-level snapshot writes and reads its keys by hand. A shared context
 * holds a callback from the current owner and runs it when a snapshot is asked for.
 */
#include "BrelvoMac/SanitizedProjectSnapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include "BrelvoMac/SanitizedJson.h"
#include "model/JsonFiniteNumbers.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectValidator.h"

using namespace SanitizedJson;

namespace {

// A path keeps its field names and numeric indexes only; anything else in brackets, and any
// character outside plain field names, is replaced.
QString sanitizedPath(const QString& path)
{
    // Goes through the path once, holding bracket contents back until the closing bracket shows
    // whether they are all digits. "slides[2].text[abc]" becomes "slides[2].text[?]".
    QString result;
    result.reserve(path.size());
    bool inBracket = false;
    bool bracketHasOther = false;
    QString bracket;
    for (const QChar c : path) {
        if (inBracket) {
            // The first closing bracket ends the group, since nesting is not tracked: "x[a[1]]"
            // gives "x[?]?". Empty brackets give "[?]" too.
            if (c == QLatin1Char(']')) {
                result += QLatin1Char('[') +
                          (bracketHasOther || bracket.isEmpty() ? QStringLiteral("?") : bracket) +
                          QLatin1Char(']');
                inBracket = false;
            } else {
                // Compares with the ASCII digits, so digits of other scripts count as other
                // characters.
                bracketHasOther = bracketHasOther || !(c >= u'0' && c <= u'9');
                bracket += c;
            }
        } else if (c == QLatin1Char('[')) {
            inBracket = true;
            bracketHasOther = false;
            bracket.clear();
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'0' && c <= u'9') || c == u'.' || c == u'_') {
            result += c;
        } else {
            result += QLatin1Char('?');
        }
    }
    // A bracket left open has its held text dropped, so "a[12" gives "a[?]".
    if (inBracket)
        result += QStringLiteral("[?]");
    return result;
}

// The validator's reasons may quote values of the project; only its fixed sentences pass,
// and the rules that add values have one fixed text each.
QString sanitizedReason(const QString& reason)
{
    // Built once, on the first call. The match is exact, so a validator sentence that is reworded
    // or added falls through to the general text until it is listed here too.
    static const QSet<QString> fixed = {
        QStringLiteral("component object ids must be unique"),
        QStringLiteral("components require at least one object"),
        QStringLiteral("embedded media exceeds the maximum supported size"),
        QStringLiteral("embedded media is not valid base64"),
        QStringLiteral("embedded media must be a base64 data URL"),
        QStringLiteral("managed asset path must not be empty"),
        QStringLiteral("remote media URLs must use http or https"),
        QStringLiteral("rich text run style must define at least one attribute"),
        QStringLiteral("value must be finite"),
        QStringLiteral("file reference path must not be empty"),
        QStringLiteral("file references must be local file paths, not remote URL schemes"),
        QStringLiteral("image-filled shapes must reference an image asset"),
        QStringLiteral("still-image slots cannot reference video assets"),
    };
    if (fixed.contains(reason))
        return reason;
    // Reasons that begin with one of these are replaced whole, so the values after the prefix are
    // lost: "expected 1 to 5" becomes "value out of range".
    const struct
    {
        const char* prefix;
        const char* text;
    } prefixes[] = {
        {"expected ", "value out of range"},
        {"duplicate object group ids", "duplicate object group ids"},
        {"duplicate component ids", "duplicate component ids"},
    };
    for (const auto& entry : prefixes) {
        if (reason.startsWith(QLatin1String(entry.prefix)))
            return QString::fromLatin1(entry.text);
    }
    // An unlisted reason gives this text and not its own, so new wording is withheld by default.
    return QStringLiteral("value not accepted");
}

// Passes the current identifier and turns a different one into "other", so an arbitrary string
// from the envelope does not reach the snapshot.
QString knownAppIdentifier(const QString& stored)
{
    return stored == ProjectEnvelope::currentAppIdentifier ? stored : QStringLiteral("other");
}

} // namespace

// Flattens the nested audio and Ken Burns settings into one level. Enums go in as their raw
// values, and the audio path is reduced to whether there is one.
SanitizedVideoSummary SanitizedVideoSummary::make(const VideoSettings& video)
{
    SanitizedVideoSummary summary;
    summary.frameRate = video.frameRate;
    summary.slideDuration = video.slideDuration;
    summary.transition = rawValue(video.transition);
    summary.transitionDuration = video.transitionDuration;
    summary.entryTransition = rawValue(video.entryTransition);
    summary.entryTransitionDuration = video.entryTransitionDuration;
    summary.exitTransition = rawValue(video.exitTransition);
    summary.exitTransitionDuration = video.exitTransitionDuration;
    summary.usesSlideTransitions = video.usesSlideTransitions;
    summary.panDirection = rawValue(video.panDirection);
    summary.panDuration = video.panDuration;
    summary.kenBurnsEnabled = video.kenBurns.isEnabled;
    summary.kenBurnsMotion = rawValue(video.kenBurns.motion);
    summary.kenBurnsScale = video.kenBurns.scale;
    summary.audioEnabled = video.audio.isEnabled;
    summary.hasAudioFile = presentAndNotEmpty(video.audio.filePath);
    summary.audioFadeInDuration = video.audio.fadeInDuration;
    summary.audioFadeOutDuration = video.audio.fadeOutDuration;
    return summary;
}

// Title, subtitle and watermark text go in as character counts, and slides, assets and credits as
// list sizes.
SanitizedProjectSummary SanitizedProjectSummary::make(const Project& project)
{
    SanitizedProjectSummary summary;
    summary.titleLength = SanitizedText::characterCount(project.title);
    summary.hasSubtitle = presentAndNotEmpty(project.subtitle);
    // An absent and an empty subtitle look the same in the summary: no subtitle, length 0.
    summary.subtitleLength =
        project.subtitle ? SanitizedText::characterCount(*project.subtitle) : 0;
    summary.preset = rawValue(project.preset);
    summary.format = rawValue(project.format);
    summary.resolutionWidth = project.resolution.width;
    summary.resolutionHeight = project.resolution.height;
    summary.exportFormat = rawValue(project.exportFormat);
    summary.jpegQuality = project.jpegQuality;
    summary.sharpening = project.sharpening;
    summary.guideMode = rawValue(project.guideMode);
    summary.safeZonePreset = rawValue(project.safeZonePreset);
    summary.slideCount = project.slides.size();
    summary.assetCount = project.assets.size();
    summary.publicationCreditCount = project.publicationCredits.size();
    summary.watermarkEnabled = project.watermark.isEnabled;
    summary.watermarkTextLength =
        project.watermark.text ? SanitizedText::characterCount(*project.watermark.text) : 0;
    summary.video = SanitizedVideoSummary::make(project.video);
    return summary;
}

SanitizedAssetSummary SanitizedAssetSummary::make(qint64 index, const Asset& asset)
{
    SanitizedAssetSummary summary;
    summary.index = index;
    summary.sourceKind = rawValue(asset.source.kind);
    summary.mediaType = rawValue(asset.mediaType);
    summary.hasFilename = presentAndNotEmpty(asset.filename);
    summary.width = asset.width;
    summary.height = asset.height;
    // Without provider metadata the field keeps its default value.
    if (asset.providerMetadata)
        summary.stockProvider = rawValue(asset.providerMetadata->provider);
    summary.hasGiphyMetadata = asset.giphyMetadata.has_value();
    summary.hasAuthor = presentAndNotEmpty(asset.author);
    summary.hasCopyright = presentAndNotEmpty(asset.copyright);
    summary.hasContentHash = presentAndNotEmpty(asset.contentHash);
    return summary;
}

// The validator returns one error at most, so an invalid project has a single issue here even if
// more is wrong with it. A valid one gives the record's default values.
SanitizedValidationSummary SanitizedValidationSummary::make(const ProjectEnvelope& envelope)
{
    const auto result = ProjectValidator().validate(envelope);
    if (result)
        return {};
    return {QStringLiteral("invalid"), {sanitizedIssue(result.error(), envelope.state.project)}};
}

// Builds the text from fixed words, counts and positions. Slide and asset ids are not repeated,
// and an invalid value's path and reason each go through their own filter.
QString SanitizedValidationSummary::sanitizedIssue(const ProjectValidationError& error,
                                                   const Project& project)
{
    using Reason = ProjectValidationError::Reason;
    // There is no default label, so a compiler that checks enum switches can point out a reason
    // added later; the return after the switch covers it at run time.
    switch (error.reason) {
    case Reason::unsupportedApp:
        return QStringLiteral("unsupported app identifier");
    case Reason::unsupportedSchemaVersion:
        return QStringLiteral("unsupported envelope schema version");
    case Reason::unsupportedStateSchemaVersion:
        return QStringLiteral("unsupported state schema version");
    case Reason::missingAssetReference: {
        // Turns the slide's id into its zero-based position: the third slide gives "index 2". The
        // first match wins if ids repeat, and an id that no slide has gives "unknown".
        QString position = QStringLiteral("unknown");
        for (qsizetype i = 0; i < project.slides.size(); ++i) {
            if (project.slides.at(i).id == error.slideId) {
                position = QString::number(i);
                break;
            }
        }
        return QStringLiteral("missing asset reference on slide index ") + position;
    }
    case Reason::duplicateSlideIds:
        return QStringLiteral("duplicate slide ids count ") + QString::number(error.ids.size());
    case Reason::duplicateAssetIds:
        return QStringLiteral("duplicate asset ids count ") + QString::number(error.ids.size());
    case Reason::invalidValue:
        return QStringLiteral("invalid value at ") + sanitizedPath(error.path) +
               QStringLiteral(": ") + sanitizedReason(error.detail);
    case Reason::emptySlides:
        return QStringLiteral("project has no slides");
    }
    return QStringLiteral("unknown validation failure");
}

// Self is const when writing and mutable when reading, so one body serves both ways. Renaming a
// key changes both at once, and JSON written under the old key no longer matches. The template is
// defined in this source file, so other code goes through toJson and fromJson, which instantiate
// it.
template <class Self, class Field> void SanitizedVideoSummary::fields(Self& self, Field& field)
{
    field("frameRate", self.frameRate);
    field("slideDuration", self.slideDuration);
    // Adds six transition keys at this same level, not in a nested object; motionFields below adds
    // five more.
    transitionFields(self, field);
    field("usesSlideTransitions", self.usesSlideTransitions);
    motionFields(self, field);
    field("audioEnabled", self.audioEnabled);
    field("hasAudioFile", self.hasAudioFile);
    field("audioFadeInDuration", self.audioFadeInDuration);
    field("audioFadeOutDuration", self.audioFadeOutDuration);
}

QJsonObject SanitizedVideoSummary::toJson() const
{
    return writtenFields(*this);
}

SanitizedVideoSummary SanitizedVideoSummary::fromJson(const JsonObjectReader& json)
{
    return readFields<SanitizedVideoSummary>(json);
}

// A field added here that is not optional becomes required, so JSON written before it fails to
// decode. The order of the lines does not show in the output, as QJsonObject keeps its keys
// sorted.
template <class Self, class Field> void SanitizedProjectSummary::fields(Self& self, Field& field)
{
    field("titleLength", self.titleLength);
    field("hasSubtitle", self.hasSubtitle);
    field("subtitleLength", self.subtitleLength);
    field("preset", self.preset);
    field("format", self.format);
    field("resolutionWidth", self.resolutionWidth);
    field("resolutionHeight", self.resolutionHeight);
    field("exportFormat", self.exportFormat);
    field("jpegQuality", self.jpegQuality);
    field("sharpening", self.sharpening);
    field("guideMode", self.guideMode);
    field("safeZonePreset", self.safeZonePreset);
    field("slideCount", self.slideCount);
    field("assetCount", self.assetCount);
    field("publicationCreditCount", self.publicationCreditCount);
    field("watermarkEnabled", self.watermarkEnabled);
    field("watermarkTextLength", self.watermarkTextLength);
    // A record with its own toJson and fromJson, so it becomes a nested object under this key.
    field("video", self.video);
}

QJsonObject SanitizedProjectSummary::toJson() const
{
    return writtenFields(*this);
}

SanitizedProjectSummary SanitizedProjectSummary::fromJson(const JsonObjectReader& json)
{
    return readFields<SanitizedProjectSummary>(json);
}

// The index is written too, so an asset can still be matched to its place after reading.
template <class Self, class Field> void SanitizedAssetSummary::fields(Self& self, Field& field)
{
    field("index", self.index);
    field("sourceKind", self.sourceKind);
    field("mediaType", self.mediaType);
    field("hasFilename", self.hasFilename);
    field("width", self.width);
    field("height", self.height);
    field("stockProvider", self.stockProvider);
    field("hasGiphyMetadata", self.hasGiphyMetadata);
    field("hasAuthor", self.hasAuthor);
    field("hasCopyright", self.hasCopyright);
    field("hasContentHash", self.hasContentHash);
}

QJsonObject SanitizedAssetSummary::toJson() const
{
    return writtenFields(*this);
}

SanitizedAssetSummary SanitizedAssetSummary::fromJson(const JsonObjectReader& json)
{
    return readFields<SanitizedAssetSummary>(json);
}

// The issues were already filtered when the record was made; writing and reading pass them on
// unchanged.
template <class Self, class Field> void SanitizedValidationSummary::fields(Self& self, Field& field)
{
    field("status", self.status);
    field("issues", self.issues);
}

QJsonObject SanitizedValidationSummary::toJson() const
{
    return writtenFields(*this);
}

SanitizedValidationSummary SanitizedValidationSummary::fromJson(const JsonObjectReader& json)
{
    return readFields<SanitizedValidationSummary>(json);
}

// Collects the snapshot from one envelope at one moment. Asset and slide summaries keep the
// project's order, so their indexes agree with their places in the lists.
SanitizedProjectSnapshot SanitizedProjectSnapshot::build(const ProjectEnvelope& envelope,
                                                         const QDateTime& date)
{
    const Project& project = envelope.state.project;
    SanitizedProjectSnapshot snapshot;
    // Held in UTC, as fromJsonData also leaves it.
    snapshot.generatedAt = date.toUTC();
    snapshot.appIdentifier = knownAppIdentifier(envelope.app);
    snapshot.envelopeSchemaVersion = envelope.schemaVersion;
    snapshot.stateSchemaVersion = envelope.state.schemaVersion;
    snapshot.project = SanitizedProjectSummary::make(project);
    snapshot.assets.reserve(project.assets.size());
    for (qsizetype i = 0; i < project.assets.size(); ++i)
        snapshot.assets.append(SanitizedAssetSummary::make(i, project.assets.at(i)));
    snapshot.slides.reserve(project.slides.size());
    for (qsizetype i = 0; i < project.slides.size(); ++i)
        snapshot.slides.append(SanitizedSlideSummary::make(i, project.slides.at(i)));
    // Checks the envelope itself and not the reduced copy, so the verdict also covers what the
    // summaries leave out.
    snapshot.validation = SanitizedValidationSummary::make(envelope);
    return snapshot;
}

// The keys must agree with those in fromJsonData, since no shared fields list ties them together.
// The Z in the date format is a plain letter, so the time has to be converted to UTC first.
// Fractions of a second are dropped: 10:15:30.750 is written as 10:15:30Z.
QJsonObject SanitizedProjectSnapshot::toJson() const
{
    return {{QStringLiteral("generatedAt"),
             generatedAt.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))},
            {QStringLiteral("appIdentifier"), appIdentifier},
            {QStringLiteral("envelopeSchemaVersion"), envelopeSchemaVersion},
            {QStringLiteral("stateSchemaVersion"), stateSchemaVersion},
            {QStringLiteral("project"), project.toJson()},
            {QStringLiteral("assets"), jsonArray(assets)},
            {QStringLiteral("slides"), jsonArray(slides)},
            {QStringLiteral("validation"), validation.toJson()}};
}

// JSON has no NaN or infinity, and Qt would write them as null. Such a number therefore stops the
// export, and the result of the check is returned as the error.
Expected<QByteArray, QString> SanitizedProjectSnapshot::jsonData() const
{
    const QJsonObject object = toJson();
    if (const auto bad = firstNonFiniteJsonNumber(object))
        return Unexpected(*bad);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Created on first use and kept until the program ends. The language guards the construction, but
// the methods below take no lock, so calls to them must not overlap between threads.
SupportDiagnosticsProjectContext& SupportDiagnosticsProjectContext::shared()
{
    static SupportDiagnosticsProjectContext context;
    return context;
}

// Replaces the former owner and callback, so the last caller wins. The owner pointer is just
// compared, not followed. What the callback uses must stay alive until withdraw or the next
// setActive.
void SupportDiagnosticsProjectContext::setActive(const void* owner,
                                                 std::function<SanitizedProjectSnapshot()> latest)
{
    m_owner = owner;
    m_latest = std::move(latest);
}

// Takes effect for the current owner alone. If A is active, then B, a late withdraw from A leaves
// B's callback in place.
void SupportDiagnosticsProjectContext::withdraw(const void* owner)
{
    if (owner != m_owner)
        return;
    m_owner = nullptr;
    // Clearing the callback also releases what it captured, and it is what makes latestSnapshot
    // return nothing.
    m_latest = {};
}

// Runs the callback at each call, so the result reflects the project at the time of asking and not
// at setActive.
std::optional<SanitizedProjectSnapshot> SupportDiagnosticsProjectContext::latestSnapshot() const
{
    if (!m_latest)
        return std::nullopt;
    return m_latest();
}

// Reads back what jsonData writes. The readers report a bad or missing value by throwing; the
// catch turns that into an error result, and the half-filled snapshot is dropped.
Expected<SanitizedProjectSnapshot, JsonDecodingError>
SanitizedProjectSnapshot::fromJsonData(const QByteArray& data)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    // Malformed JSON is reported in the same error type as a bad field, with the parser's message
    // and an empty path.
    if (parseError.error != QJsonParseError::NoError)
        return Unexpected(JsonDecodingError{
            JsonDecodingError::Reason::dataCorrupted, {}, parseError.errorString()});
    try {
        // For a root that is an array, object() is empty, so it is read like an object without
        // keys.
        const JsonObjectReader json = JsonNode(document.object(), {}).object();
        SanitizedProjectSnapshot snapshot;
        const JsonNode date = json.node("generatedAt");
        // ISO text may carry an offset, and without one it counts as local time. The conversion
        // below evens this out: 10:15:30+02:00 becomes 08:15:30 UTC.
        snapshot.generatedAt = QDateTime::fromString(date.string(), Qt::ISODate);
        if (!snapshot.generatedAt.isValid())
            date.failDataCorrupted(QStringLiteral("Expected an ISO 8601 date"));
        snapshot.generatedAt = snapshot.generatedAt.toUTC();
        snapshot.appIdentifier = json.required<QString>("appIdentifier");
        snapshot.envelopeSchemaVersion = json.required<qint64>("envelopeSchemaVersion");
        snapshot.stateSchemaVersion = json.required<qint64>("stateSchemaVersion");
        snapshot.project = SanitizedProjectSummary::fromJson(json.node("project").object());
        snapshot.assets = listFrom<SanitizedAssetSummary>(json, "assets");
        snapshot.slides = listFrom<SanitizedSlideSummary>(json, "slides");
        snapshot.validation =
            SanitizedValidationSummary::fromJson(json.node("validation").object());
        return snapshot;
    } catch (const JsonDecodingError& error) {
        // Catches the decoder's own error type; other exceptions pass on to the caller.
        return Unexpected(error);
    }
}
