#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "model/Asset.h"
#include "model/Project.h"
#include "model/PublicationCredit.h"

// The two caption forms: one line per credit, or one paragraph for an Instagram caption.
enum class PublicationCreditCaptionStyle { detailed, instagramCompact };

// Derives the credits a carousel has to publish from its assets and icon overlays, and the
// caption texts that publish them. Pure functions; none sorts.
namespace PublicationCreditBuilder {

// The most characters an Instagram caption may hold. Texts are never cut to it.
inline constexpr qsizetype instagramCaptionCharacterLimit = 2200;

// One credit per creditable asset, in asset order; repeated ids are kept.
QList<PublicationCredit> credits(const QList<Asset>& assets);
// One credit per icon overlay, in slide and overlay order; repeated ids are kept.
QList<PublicationCredit> iconCredits(const Project& project);
// The credits of the library assets some slide shows (asset backgrounds included), first
// credit of each id only.
QList<PublicationCredit> creditsForUsedAssets(const Project& project);
// The credits of every library asset, then of every icon, first credit of each id only: what
// the stored list is set to whenever it is recomputed.
QList<PublicationCredit> creditsForProjectLibrary(const Project& project);
// The used assets' credits, then the icon credits, first credit of each id only.
QList<PublicationCredit> creditsForUsedContent(const Project& project);
// The first credit of each id, in order.
QList<PublicationCredit> uniqueById(const QList<PublicationCredit>& credits);

QString captionText(const QList<PublicationCredit>& credits, PublicationCreditCaptionStyle style);
QString captionTextForUsedContent(const Project& project, PublicationCreditCaptionStyle style);
// "Photo credits:" and one line per credit, joined by line feeds.
QString detailedCaptionText(const QList<PublicationCredit>& credits);
// "Credits: " and the photo, GIF and icon parts joined by "; ", ending in ".".
QString instagramCompactCaptionText(const QList<PublicationCredit>& credits);

// Length of a caption as a reader counts it: extended grapheme clusters.
qsizetype captionCharacterCount(QStringView text);

} // namespace PublicationCreditBuilder
