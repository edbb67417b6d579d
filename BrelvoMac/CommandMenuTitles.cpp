#include "BrelvoMac/CommandMenuTitles.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CommandMenu", text);
}

QString plainTitle(SlideLayoutPreset preset)
{
    switch (preset) {
    case SlideLayoutPreset::cover:
        return tr("Cover");
    case SlideLayoutPreset::noCaption:
        return tr("No Caption");
    case SlideLayoutPreset::background:
        return tr("Background");
    case SlideLayoutPreset::collage2x2:
        return tr("2x2 Collage");
    case SlideLayoutPreset::editorialRibbon:
        return tr("Editorial Ribbon");
    case SlideLayoutPreset::editorial:
        return tr("Editorial");
    case SlideLayoutPreset::splitFocus:
        return tr("Split Focus");
    case SlideLayoutPreset::caption:
        return tr("Caption");
    }
    return {};
}

QString plainTitle(GuideMode mode)
{
    switch (mode) {
    case GuideMode::off:
        return tr("Off");
    case GuideMode::safe:
        return tr("Safe Zone");
    case GuideMode::thirds:
        return tr("Thirds");
    case GuideMode::joints:
        return tr("Panel Joints");
    }
    return {};
}

QString plainTitle(VideoPanDirection direction)
{
    switch (direction) {
    case VideoPanDirection::leftToRight:
        return tr("Left to Right");
    case VideoPanDirection::rightToLeft:
        return tr("Right to Left");
    }
    return {};
}

} // namespace

QString checkMarkedTitle(const QString& title, bool isSelected)
{
    return isSelected ? QStringLiteral("\u2713 ") + title : title;
}

QString commandMenuTitle(SlideLayoutPreset preset, bool isSelected)
{
    return checkMarkedTitle(plainTitle(preset), isSelected);
}

QString commandMenuTitle(GuideMode mode, bool isSelected)
{
    return checkMarkedTitle(plainTitle(mode), isSelected);
}

QString commandMenuTitle(SlideTransition transition, bool isSelected)
{
    return checkMarkedTitle(displayName(transition), isSelected);
}

QString commandMenuTitle(VideoPanDirection direction, bool isSelected)
{
    return checkMarkedTitle(plainTitle(direction), isSelected);
}
