#include "export/FFmpegLibrary.h"

#include <QCoreApplication>

#include <dlfcn.h>
#include <mutex>

namespace {

struct Loaded
{
    FFmpeg::Library library;
    QString error; // empty once loaded
};

#define BRELVO_FFMPEG_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)

const Loaded& loaded()
{
    static const Loaded result = [] {
        Loaded loading;
        // The names the headers were built against, so the functions match their declarations.
        const char* const names[] = {
            BRELVO_FFMPEG_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
            BRELVO_FFMPEG_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
            BRELVO_FFMPEG_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
            BRELVO_FFMPEG_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
        };
        QList<void*> handles;
        for (const char* name : names) {
            void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                loading.error =
                    QCoreApplication::translate("FFmpegLibrary", "The video library %1 is missing.")
                        .arg(QString::fromLatin1(name));
                return loading;
            }
            // Never closed: FFmpeg stays loaded for the rest of the process.
            handles.append(handle);
        }
        // A function the program itself defines stands in for the library's, as it would had
        // the program been linked against FFmpeg (the fault tests wrap a few this way).
        Dl_info program = {};
        ::dladdr(reinterpret_cast<void*>(&FFmpeg::load), &program);
        const auto find = [&](const char* symbol) -> void* {
            if (void* own = ::dlsym(RTLD_DEFAULT, symbol)) {
                Dl_info found = {};
                if (::dladdr(own, &found) && found.dli_fbase == program.dli_fbase)
                    return own;
            }
            for (void* handle : handles)
                if (void* found = ::dlsym(handle, symbol))
                    return found;
            return nullptr;
        };
        bool complete = true;
#define BRELVO_FFMPEG_RESOLVE(name)                                                                \
    loading.library.name = reinterpret_cast<decltype(&::name)>(find(#name));                       \
    complete = complete && loading.library.name;
        BRELVO_FFMPEG_FUNCTIONS(BRELVO_FFMPEG_RESOLVE)
#undef BRELVO_FFMPEG_RESOLVE
        if (!complete) {
            loading.library = {};
            loading.error = QCoreApplication::translate(
                "FFmpegLibrary", "The installed video libraries lack a function the export needs.");
        }
        return loading;
    }();
    return result;
}

} // namespace

namespace FFmpeg {

bool load()
{
    return loaded().error.isEmpty();
}

QString loadError()
{
    return loaded().error;
}

const Library& api()
{
    return loaded().library;
}

} // namespace FFmpeg
