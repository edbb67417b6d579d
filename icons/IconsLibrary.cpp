// Icon catalogs and images live here; the library exists so rendering can link it from the start.
namespace {
[[maybe_unused]] constexpr int kIconsLibraryAnchor = 0;
}
