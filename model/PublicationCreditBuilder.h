#pragma once

#include <QList>

#include "model/Asset.h"
#include "model/Project.h"
#include "model/PublicationCredit.h"

// Derives the credits a carousel has to publish from its assets and icon overlays.
namespace PublicationCreditBuilder {

// One credit per creditable asset, in asset order; repeated ids are kept.
QList<PublicationCredit> credits(const QList<Asset>& assets);
// One credit per icon overlay, in slide and overlay order; repeated ids are kept.
QList<PublicationCredit> iconCredits(const Project& project);
// The credits of every library asset, then of every icon, first credit of each id only: what
// the stored list is set to whenever it is recomputed.
QList<PublicationCredit> creditsForProjectLibrary(const Project& project);
// The first credit of each id, in order.
QList<PublicationCredit> uniqueById(const QList<PublicationCredit>& credits);

} // namespace PublicationCreditBuilder
