/*
 * Writes the pages of a document as one-bit images into a multi-page TIFF. For each page it
 * renders a grey image, sets the tags, packs the pixels row by row into bits and writes the
 * directory, after which the next page begins. The file is built at the export target's temporary
 * path and committed only after the TIFF is closed.
 */
#include <tiffio.h>
#include <QFile>

#include "reportengine/export.h"
#include "reportengine/export_target.h"
#include "reportengine/loaded_library.h"
#include "reportengine/page_painter.h"

namespace zv::report {

namespace {

// The TIFF library's calls, loaded with the first TIFF export.
struct TiffCalls {
    LoadedLibrary library{ZIVAVID_TIFF_LIBRARY, QStringLiteral("The TIFF writer")};
    ZV_LOADED_FUNCTION(TIFFOpen);
    ZV_LOADED_FUNCTION(TIFFSetField);
    ZV_LOADED_FUNCTION(TIFFWriteScanline);
    ZV_LOADED_FUNCTION(TIFFWriteDirectory);
    ZV_LOADED_FUNCTION(TIFFClose);
};

const TiffCalls& tiff() {
    // Initialised once, on the first call, even when several threads export at the same time.
    static const TiffCalls calls;
    return calls;
}

struct TiffCloser {
    void operator()(TIFF* tif) const { tiff().TIFFClose(tif); }
};
}  // namespace

// Pages as one multi-page black-and-white TIFF with fax (Group 4) compression, the usual form of
// document images.
void exportTiff(const Document& document, const QString& path, int dotsPerInch) {
    tiff();  // a writer that cannot be loaded is said before any file is made
    ExportTarget target(path);
    {
        // The closer runs at the end of this block and so before the commit; TIFFClose may still
        // have data to write.
        std::unique_ptr<TIFF, TiffCloser> tif(
            tiff().TIFFOpen(QFile::encodeName(target.temporaryPath()).constData(), "w"));
        if (!tif)
            target.fail(QStringLiteral("the file cannot be written"));
        const int pages = document.pageCount();
        for (int p = 0; p < pages; ++p) {
            const QImage gray = renderPage(document, p, dotsPerInch, QImage::Format_Grayscale8, false);
            const uint32_t width = uint32_t(gray.width());
            const uint32_t height = uint32_t(gray.height());
            TIFF* t = tif.get();
            // Tags belong to the current directory, so they are set anew for each page, before its
            // first scanline. TIFFSetField is variadic and reads each value by the tag's type, so
            // the argument types must fit.
            tiff().TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
            tiff().TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
            tiff().TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
            tiff().TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
            tiff().TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
            tiff().TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
            // A set bit means black, which the packing below relies on.
            tiff().TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
            tiff().TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            // The whole page is one strip.
            tiff().TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
            tiff().TIFFSetField(t, TIFFTAG_XRESOLUTION, float(dotsPerInch));
            tiff().TIFFSetField(t, TIFFTAG_YRESOLUTION, float(dotsPerInch));
            tiff().TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
            tiff().TIFFSetField(t, TIFFTAG_PAGENUMBER, uint16_t(p), uint16_t(pages));
            tiff().TIFFSetField(t, TIFFTAG_SOFTWARE, "Zivavid");
            // Rounded up to whole bytes: 10 pixels need 2.
            std::vector<uint8_t> line((width + 7) / 8);
            for (uint32_t y = 0; y < height; ++y) {
                const uchar* source = gray.constScanLine(int(y));
                // The loop below only sets bits, so black pixels of the row before would otherwise
                // remain.
                std::fill(line.begin(), line.end(), 0);
                // Grey values below 128 become black, highest bit first: x = 10 sets 0x20 in byte
                // 1.
                for (uint32_t x = 0; x < width; ++x)
                    if (source[x] < 128)
                        line[x >> 3] |= uint8_t(0x80 >> (x & 7));
                if (tiff().TIFFWriteScanline(t, line.data(), y, 0) < 0)
                    target.fail(QStringLiteral("the file cannot be written"));
            }
            if (!tiff().TIFFWriteDirectory(t))
                target.fail(QStringLiteral("the file cannot be written"));
        }
    }
    target.commit();
}

}  // namespace zv::report
