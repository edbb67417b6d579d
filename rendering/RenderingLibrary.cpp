namespace {
[[maybe_unused]] constexpr int kRenderingLibraryAnchor = 0;
}
