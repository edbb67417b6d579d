#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QUuid>

#include <optional>

#include "model/SlideTransition.h"

// A web page named in a help card; its address is its identity.
struct HelpReference
{
    QString title;
    QString detail;
    QUrl url;

    bool operator==(const HelpReference&) const = default;
};

// A picture resource shown at the end of a card, found by base name.
struct HelpScreenshot
{
    QString fileName; // without extension, e.g. "01-workspace-overview"
    QString caption;

    bool operator==(const HelpScreenshot&) const = default;
};

// One card of a help page. Every text is shown as typed, never as markup.
struct HelpSection
{
    QUuid id; // new on every build of a topic's sections
    QString title;
    std::optional<QString> body;
    QList<QString> items;
    QList<HelpReference> references;
    std::optional<HelpScreenshot> screenshot;

    // The texts only: two builds of one section are equal although their ids differ.
    bool hasSameContent(const HelpSection& other) const
    {
        return title == other.title && body == other.body && items == other.items &&
               references == other.references && screenshot == other.screenshot;
    }
};

// The help window's topics, in sidebar order.
enum class HelpTopic {
    quickStart,
    workspace,
    slides,
    frameworks,
    media,
    icons,
    apiKeys,
    textObjects,
    objectGroupsComponents,
    preview,
    transitions,
    exportTopic,
    phoneWorkflows,
    privacy,
    support,
};

namespace HelpTopics {

const QList<HelpTopic>& allCases();
QString rawValue(HelpTopic topic);
// Exact, case-sensitive raw values only.
std::optional<HelpTopic> fromRawValue(QStringView raw);

QString title(HelpTopic topic);
QString systemImage(HelpTopic topic);
QString summary(HelpTopic topic);
// Built afresh on every call, each section with a new id.
QList<HelpSection> sections(HelpTopic topic);

} // namespace HelpTopics

// The stock-media providers whose sign-up pages the API Keys page links to, in row order.
enum class APIKeyHelpProvider { unsplash, pexels, pixabay, giphy };

namespace APIKeyHelpProviders {

const QList<APIKeyHelpProvider>& allCases();
QString linkTitle(APIKeyHelpProvider provider);
QString detail(APIKeyHelpProvider provider);
QUrl url(APIKeyHelpProvider provider);

} // namespace APIKeyHelpProviders

// The help texts of the video transitions, built from the transition table.
namespace SlideTransitionHelp {

QString helpDescription(SlideTransition transition);
// "Name: description Default duration: 0.8s." per transition, in order; the cut says that it
// renders no frames instead.
QList<QString> helpItems(const QList<SlideTransition>& transitions);
// Rounded to tenths, halves away from zero: "1s", "0.6s".
QString formattedDuration(double seconds);

} // namespace SlideTransitionHelp

// Whether the help window may hand an address to the browser: https with a host only.
bool isOpenableHelpLink(const QUrl& url);
