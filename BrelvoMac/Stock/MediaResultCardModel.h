#pragma once

#include <QString>

// Everything one result card of a search sheet shows, worked out from the sheet's bookkeeping
// and the live project each time the card is drawn.
struct MediaResultCardModel
{
    bool inLibrary = false;
    bool importing = false;
    QString title;
    QString sourceLine; // "Unsplash · Ada", "GIPHY · name"
    QString statusText; // "Already in Library" or "Not imported yet"
    QString addTitle;
    QString useTitle;
    bool addEnabled = false;
    bool useEnabled = false;
    QString addHelp;
    QString useHelp;
    bool operator==(const MediaResultCardModel&) const = default;

    // The status line and the button titles of a result in the library or not, importing or
    // not; "Add & Use" is enabled unless importing.
    static MediaResultCardModel withStatus(bool inLibrary, bool importing);
};
