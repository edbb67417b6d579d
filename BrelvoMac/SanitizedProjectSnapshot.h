#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "BrelvoMac/SanitizedSlideSummary.h"
#include "model/Expected.h"
#include "model/JsonCoding.h"

struct Asset;
struct Project;
struct ProjectEnvelope;
struct ProjectValidationError;
struct VideoSettings;

// A content-free description of how an open project is built, for the support bundle.

struct SanitizedVideoSummary
{
    qint64 frameRate = 0;
    double slideDuration = 0;
    QString transition;
    double transitionDuration = 0;
    QString entryTransition;
    double entryTransitionDuration = 0;
    QString exitTransition;
    double exitTransitionDuration = 0;
    bool usesSlideTransitions = false;
    QString panDirection;
    double panDuration = 0;
    bool kenBurnsEnabled = false;
    QString kenBurnsMotion;
    double kenBurnsScale = 0;
    bool audioEnabled = false;
    bool hasAudioFile = false;
    double audioFadeInDuration = 0;
    double audioFadeOutDuration = 0;

    static SanitizedVideoSummary make(const VideoSettings& video);
    template <class Self, class Field> static void fields(Self& self, Field& field);
    QJsonObject toJson() const;
    static SanitizedVideoSummary fromJson(const JsonObjectReader& json);
    bool operator==(const SanitizedVideoSummary&) const = default;
};

struct SanitizedProjectSummary
{
    qint64 titleLength = 0;
    bool hasSubtitle = false;
    qint64 subtitleLength = 0;
    QString preset;
    QString format;
    qint64 resolutionWidth = 0;
    qint64 resolutionHeight = 0;
    QString exportFormat;
    double jpegQuality = 0;
    double sharpening = 0;
    QString guideMode;
    QString safeZonePreset;
    qint64 slideCount = 0;
    qint64 assetCount = 0;
    qint64 publicationCreditCount = 0;
    bool watermarkEnabled = false;
    qint64 watermarkTextLength = 0;
    SanitizedVideoSummary video;

    static SanitizedProjectSummary make(const Project& project);
    template <class Self, class Field> static void fields(Self& self, Field& field);
    QJsonObject toJson() const;
    static SanitizedProjectSummary fromJson(const JsonObjectReader& json);
    bool operator==(const SanitizedProjectSummary&) const = default;
};

struct SanitizedAssetSummary
{
    qint64 index = 0;
    QString sourceKind;
    QString mediaType;
    bool hasFilename = false;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<QString> stockProvider;
    bool hasGiphyMetadata = false;
    bool hasAuthor = false;
    bool hasCopyright = false;
    bool hasContentHash = false;

    static SanitizedAssetSummary make(qint64 index, const Asset& asset);
    template <class Self, class Field> static void fields(Self& self, Field& field);
    QJsonObject toJson() const;
    static SanitizedAssetSummary fromJson(const JsonObjectReader& json);
    bool operator==(const SanitizedAssetSummary&) const = default;
};

struct SanitizedValidationSummary
{
    QString status = QStringLiteral("valid"); // "valid" or "invalid"
    QStringList issues;                       // one fixed text when invalid

    static SanitizedValidationSummary make(const ProjectEnvelope& envelope);
    // A fixed text per rule: no identifier, value or path piece of the project gets through.
    static QString sanitizedIssue(const ProjectValidationError& error, const Project& project);
    template <class Self, class Field> static void fields(Self& self, Field& field);
    QJsonObject toJson() const;
    static SanitizedValidationSummary fromJson(const JsonObjectReader& json);
    bool operator==(const SanitizedValidationSummary&) const = default;
};

struct SanitizedProjectSnapshot
{
    QDateTime generatedAt;
    QString appIdentifier; // the stored identifier when it is a known one, else "other"
    qint64 envelopeSchemaVersion = 0;
    qint64 stateSchemaVersion = 0;
    SanitizedProjectSummary project;
    QList<SanitizedAssetSummary> assets;
    QList<SanitizedSlideSummary> slides;
    SanitizedValidationSummary validation;

    static SanitizedProjectSnapshot build(const ProjectEnvelope& envelope, const QDateTime& date);
    QJsonObject toJson() const;
    // Indented JSON with sorted keys; fails with the path of a number JSON cannot hold.
    Expected<QByteArray, QString> jsonData() const;
    // Reads the file back: every required key must be present, optional keys may be missing.
    static Expected<SanitizedProjectSnapshot, JsonDecodingError>
    fromJsonData(const QByteArray& data);
    bool operator==(const SanitizedProjectSnapshot&) const = default;
};

// The snapshot of the active document window, which that window keeps current. A window
// that closes takes its snapshot with it.
class SupportDiagnosticsProjectContext
{
public:
    static SupportDiagnosticsProjectContext& shared();

    // `owner` becomes the active window; `latest` gives its current snapshot on demand.
    void setActive(const void* owner, std::function<SanitizedProjectSnapshot()> latest);
    // Drops the snapshot when `owner` is the active window.
    void withdraw(const void* owner);
    bool isActive(const void* owner) const { return owner && owner == m_owner; }

    std::optional<SanitizedProjectSnapshot> latestSnapshot() const;

private:
    const void* m_owner = nullptr;
    std::function<SanitizedProjectSnapshot()> m_latest;
};
