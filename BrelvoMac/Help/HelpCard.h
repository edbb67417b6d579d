/*
 * Turns narrow string literals into a HelpSection by chaining: the constructor fills the id,
 * title, optional body and first items, later calls add to that same section, and the conversion
 * to HelpSection ends the chain by handing out a copy.
 */
#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>

#include <initializer_list>

#include "BrelvoMac/Help/HelpTopic.h"

// The help pages' cards, built from their UTF-8 texts; shared by the topic text files.

inline HelpScreenshot helpScreenshot(const char* fileName, const char* caption)
{
    return {QString::fromLatin1(fileName), QString::fromUtf8(caption)};
}

inline HelpReference helpReference(const char* title, const char* detail, const char* url)
{
    // The address is read as Latin-1, unlike the title and detail, so it has to be plain ASCII.
    return {QString::fromUtf8(title), QString::fromUtf8(detail), QUrl(QString::fromLatin1(url))};
}

struct HelpCard
{
    using Items = std::initializer_list<const char*>;

    HelpSection section;

    HelpCard(const char* title, const char* body = nullptr, Items items = {})
    {
        // A random id keeps two cards with identical texts distinct, and it differs from run to
        // run.
        section.id = QUuid::createUuid();
        section.title = QString::fromUtf8(title);
        if (body)
            section.body = QString::fromUtf8(body);
        for (const char* item : items)
            section.items.append(QString::fromUtf8(item));
    }
    HelpCard& item(const QString& text)
    {
        section.items.append(text);
        return *this;
    }
    HelpCard& itemsFrom(const QList<QString>& texts)
    {
        section.items.append(texts);
        return *this;
    }
    HelpCard& reference(const char* title, const char* detail, const char* url)
    {
        section.references.append(helpReference(title, detail, url));
        return *this;
    }
    HelpCard& screenshot(const char* fileName, const char* caption)
    {
        // Assigns rather than appends: a second call replaces the first picture, while items and
        // references accumulate.
        section.screenshot = helpScreenshot(fileName, caption);
        return *this;
    }
    operator HelpSection() const { return section; }
};
