#pragma once
// What the JPEG decoder, the JPEG encoder and the picture-reading entry points
// share: libjpeg's error manager, the run state it reports into, and the JPEG
// decode and probe that the entry points call. Internal to the imaging layer.
//
// libjpeg reports errors through callbacks. Ours keep the library's message and
// leave with longjmp back into guarded(), and treat the library's warnings
// (a truncated file, corrupt entropy data) as errors too, so a broken file
// never comes back as a half-grey picture. Everything that must survive the
// jump lives in a state struct outside the guarded body; the body holds no
// object with a destructor while libjpeg runs.

#include "imaging/colour.h"
#include "imaging/imaging.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// jerror.h after jpeglib.h: it needs its types.
#include <jerror.h>

namespace triptona::imaging::detail {

// The message for data that no reader takes for a picture; the entry points
// name the file in its place.
inline QString notAPictureData() {
    return QCoreApplication::translate("Pictures", "Die Daten sind kein lesbares Bild");
}

// The probe reads the header through a window of this many bytes at most.
inline constexpr qint64 kProbeBudget = 64 * 1024;

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// QImage::Format_RGB32 is 0xffRRGGBB in native order: B, G, R, X in memory.
inline constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_BGRX;
#else
inline constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_XRGB;
#endif

// Reasons of our own for leaving a libjpeg run.
enum class Abort { None, Library, TooLarge, TooShort, TooManyScans, HeaderTooLong, OutOfMemory };

// What a libjpeg run reports back across the jump.
struct Session {
    std::jmp_buf jump;
    Abort abort = Abort::None;
    int code = 0;      // libjpeg msg_code
    int parameter = 0; // its first numeric parameter
    char text[JMSG_LENGTH_MAX] = {};
    qint64 width = 0, height = 0; // for the size refusal
    qint64 maxPixels = 0;
    int maxScans = 0;
    int orientation = 1;      // from the first EXIF segment that has the tag
    uchar* exif = nullptr;    // kExifKeep bytes for reading it
    bool exportMark = false;  // a comment that is kExportMark
    IccChunks* icc = nullptr; // collects the ICC_PROFILE chunks when set
    // When set: called before a profile chunk of this many bytes is read.
    void (*makeRoomForIcc)(j_decompress_ptr, long bytes) = nullptr;
};

inline Session& sessionOf(j_common_ptr cinfo) { return *static_cast<Session*>(cinfo->client_data); }

[[noreturn]] inline void leave(j_common_ptr cinfo, Abort why) {
    Session& s = sessionOf(cinfo);
    s.abort = why;
    std::longjmp(s.jump, 1);
}

[[noreturn]] inline void onError(j_common_ptr cinfo) {
    Session& s = sessionOf(cinfo);
    s.code = cinfo->err->msg_code;
    s.parameter = cinfo->err->msg_parm.i[0];
    (*cinfo->err->format_message)(cinfo, s.text);
    leave(cinfo, Abort::Library);
}

// Warnings that do not touch the pixels stay warnings; every other warning
// (premature end, corrupt data, bad codes) ends the run as an error.
inline void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace messages
    switch (cinfo->err->msg_code) {
    case JWRN_JFIF_MAJOR:
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC: return;
    default: onError(cinfo);
    }
}

inline void setUpErrors(jpeg_error_mgr& err, Session& session, j_common_ptr cinfo) {
    cinfo->err = jpeg_std_error(&err);
    err.error_exit = onError;
    err.emit_message = onMessage;
    cinfo->client_data = &session;
}

template <class Body> bool guarded(Session& session, Body&& body) {
    if (setjmp(session.jump))
        return false;
    body();
    return true;
}

// Where the compressed bytes come from: a file or memory.
struct Input {
    QFile* file = nullptr;
    QByteArrayView memory;
};

// The message for a libjpeg run that ended early, in German.
QString jpegMessage(const Session& s);

// "Bild zu groß: W x H Pixel (höchstens N Megapixel)": a picture refused by
// the cap, in the words every reader uses.
Error tooLargeError(qint64 width, qint64 height, qint64 maxPixels);

// "Bild passt nicht zu seinem Kopf (…)": a decoded picture of another size
// than its header announced.
Error sizeMismatch(QSize announced, QSize found);

// Decodes a JPEG (scaled by options.minEdge, refused above options.maxPixels,
// turned upright by its EXIF orientation); the message says what failed.
Result<Picture> decodeJpeg(const Input& in, const DecodeOptions& options);

// Decodes a JPEG at full size into target (see imaging::decodeInto).
Status decodeJpegInto(const Input& in, QImage& target, const DecodeOptions& options);

// Copies picture into target, which must have its size (else a message naming
// both sizes); target is written through scanLine().
Status copyWhole(const QImage& picture, QImage& target);

// Reads a JPEG's header only, never more than kProbeBudget bytes of a file;
// width and height as the picture is meant to be seen.
Result<ProbeInfo> probeJpeg(const Input& in);

} // namespace triptona::imaging::detail
