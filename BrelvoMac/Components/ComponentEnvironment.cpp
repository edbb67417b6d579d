/*
 * Collects the fonts and icon libraries that a component's needs can be checked against. Font
 * names come from fontconfig and from Qt and end up in one lower-cased set, so a lookup has to
 * lower-case its name too. current() builds that set anew, while cached() copies the one kept by
 * systemFontNames().
 */
#include "BrelvoMac/Components/ComponentEnvironment.h"

#include <QFontDatabase>
#include <QRegularExpression>

#include <fontconfig/fontconfig.h>

#include "icons/IconLibraryCatalog.h"

namespace ComponentEnvironment {

namespace {

// Cuts a bracketed part at the very end together with the spaces before it: "Sans [abc]" becomes
// "Sans", while "Sans [abc] Bold" stays whole.
QString withoutFoundry(const QString& family)
{
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    return QString(family).remove(foundry);
}

void addFontconfigNames(QSet<QString>& names)
{
    // An empty pattern matches every font; the object set limits what is returned for it to the
    // three names.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_POSTSCRIPT_NAME, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    if (fonts) {
        for (int i = 0; i < fonts->nfont; ++i) {
            for (const char* object : {FC_FAMILY, FC_FULLNAME, FC_POSTSCRIPT_NAME}) {
                FcChar8* value = nullptr;
                // A font can hold several values for one name, such as translated families, so n
                // counts up until fontconfig has no more. The strings belong to the pattern and
                // must be copied before the set is destroyed.
                for (int n = 0;
                     FcPatternGetString(fonts->fonts[i], object, n, &value) == FcResultMatch; ++n)
                    names.insert(QString::fromUtf8(reinterpret_cast<const char*>(value)).toLower());
            }
        }
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
}

} // namespace

QSet<QString> installedFontNames()
{
    QSet<QString> names;
    addFontconfigNames(names);
    // Qt also knows the fonts the application registered itself.
    for (const QString& family : QFontDatabase::families())
        names.insert(withoutFoundry(family).toLower());
    return names;
}

const QSet<QString>& systemFontNames()
{
    // Filled at the first call and kept until the process ends, so a font installed later is
    // missing here.
    static const QSet<QString> names = installedFontNames();
    return names;
}

QStringList fontFamilies()
{
    QStringList families;
    for (const QString& family : QFontDatabase::families()) {
        const QString plain = withoutFoundry(family);
        // Two foundries of one family give the same plain name; the first keeps its place in Qt's
        // order.
        if (!families.contains(plain))
            families.append(plain);
    }
    return families;
}

bool iconExists(IconOverlayProvider provider, const QString& symbolName)
{
    return IconLibraryCatalog::item(IconLibraryItemKey{provider, symbolName}).has_value();
}

ComponentDependencyEnvironment current()
{
    return {installedFontNames(), IconLibraryCatalog::availableProviders(), &iconExists};
}

ComponentDependencyEnvironment cached()
{
    return {systemFontNames(), IconLibraryCatalog::availableProviders(), &iconExists};
}

} // namespace ComponentEnvironment
