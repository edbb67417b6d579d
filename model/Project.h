#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/Asset.h"
#include "model/CanvasComponent.h"
#include "model/JsonCoding.h"
#include "model/ProjectGuides.h"
#include "model/ProjectPreset.h"
#include "model/PublicationCredit.h"
#include "model/Slide.h"
#include "model/SlideList.h"
#include "model/VideoSettings.h"

// One carousel: identity, size and export settings, guides, video, media, components and slides.
// Equality is the editor's change test, so the cheap settings are compared before the lists.
struct Project
{
    QString id;
    QString title;
    std::optional<QString> subtitle;
    ProjectPreset preset = ProjectPreset::instagramPortrait;
    CanvasFormat format = CanvasFormat::portraitFourFive;
    ExportResolution resolution = ExportResolution::standard();
    ImageExportFormat exportFormat = ImageExportFormat::jpeg;
    double jpegQuality = 0.95;
    double sharpening = 0.28;
    BorderSettings border;
    GuideMode guideMode = GuideMode::off;
    SafeZonePreset safeZonePreset = SafeZonePreset::feedPortrait;
    VideoSettings video = VideoSettings::defaults();
    QList<Asset> assets;
    CanvasComponentLibrary componentLibrary;
    SlideList slides; // each slide shared on its own between copies
    WatermarkSettings watermark;
    QList<PublicationCredit> publicationCredits;

    // An absent preset is derived from the format and resolution ("custom" when none matches).
    static Project make(QString id, QString title, std::optional<QString> subtitle,
                        std::optional<ProjectPreset> preset, CanvasFormat format,
                        ExportResolution resolution, ImageExportFormat exportFormat,
                        double jpegQuality, double sharpening, BorderSettings border,
                        GuideMode guideMode, SafeZonePreset safeZonePreset, VideoSettings video,
                        QList<Asset> assets, CanvasComponentLibrary componentLibrary,
                        QList<Slide> slides, WatermarkSettings watermark,
                        QList<PublicationCredit> publicationCredits);

    // A new project for a size preset, with one placeholder slide.
    static Project empty(const QString& title,
                         ProjectPreset preset = ProjectPreset::instagramPortrait);

    bool operator==(const Project& other) const;
};

// "project-" and a new random UUID in lower case.
QString newProjectId();

template <> struct JsonCodec<Project>
{
    static Project decode(const JsonNode& node);
    static QJsonValue encode(const Project& project);
};
