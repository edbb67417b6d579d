/*
 * Turns two flags into a card's status line, button titles and enabled states, with importing
 * taking precedence over library membership in the titles.
 */
#include "BrelvoMac/Stock/MediaResultCardModel.h"

#include <QObject>

MediaResultCardModel MediaResultCardModel::withStatus(bool inLibrary, bool importing)
{
    MediaResultCardModel card;
    card.inLibrary = inLibrary;
    card.importing = importing;
    card.statusText =
        card.inLibrary ? QObject::tr("Already in Library") : QObject::tr("Not imported yet");
    const QString adding = QObject::tr("Adding...");
    // With both flags true, both titles read "Adding..." and both buttons are off, yet the status
    // still says "Already in Library".
    card.addTitle = card.importing   ? adding
                    : card.inLibrary ? QObject::tr("In Library")
                                     : QObject::tr("Add");
    card.useTitle = card.importing   ? adding
                    : card.inLibrary ? QObject::tr("Use")
                                     : QObject::tr("Add & Use");
    card.addEnabled = !card.importing && !card.inLibrary;
    card.useEnabled = !card.importing;
    return card;
}
