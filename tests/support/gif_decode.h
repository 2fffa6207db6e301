/*
 * Replays a GIF held in memory through giflib so that tests can compare the pictures it builds up.
 * The read callback hands giflib the bytes from a cursor in the handle's user data, and after the
 * slurp each frame is painted over one lasting canvas, which is copied after every frame.
 */
#pragma once

#include "emulator/panel/led_raster.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// Decodes a GIF with giflib for tests: the whole picture after each frame
// (0xFFRRGGBB pixels), each frame's delay, and whether it loops.
namespace lum::test {

// A decoded GIF: the picture after each frame, and each frame's delay.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::vector<std::uint32_t>> pictures;
    std::vector<int> delaysCs;
    bool loops = false;
};

// UserData points at the source string and the offset of its next byte. With 10 bytes left, a
// request for 16 copies 10, and the next request returns 0.
inline int readBytes(GifFileType* gif, GifByteType* out, int n) {
    auto* in = static_cast<std::pair<const std::string*, std::size_t>*>(gif->UserData);
    const auto k =
        std::min<std::size_t>(static_cast<std::size_t>(n), in->first->size() - in->second);
    std::memcpy(out, in->first->data() + in->second, k);
    in->second += k;
    return static_cast<int>(k);
}

inline Decoded decodeGif(const std::string& bytes) {
    std::pair<const std::string*, std::size_t> in{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, readBytes, &error);
    EXPECT_NE(gif, nullptr);
    Decoded d;
    if (!gif)
        return d;
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    d.width = gif->SWidth;
    d.height = gif->SHeight;
    const ColorMapObject* map = gif->SColorMap;
    // Lives across the frames: one smaller than the screen repaints just its own rectangle, and
    // the rest keeps the earlier pixels.
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(d.width * d.height));
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        for (int e = 0; e < frame.ExtensionBlockCount; ++e)
            if (frame.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE)
                d.loops = true;
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        // Painting over the previous picture matches the GIF only while frames stay in place.
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
        d.delaysCs.push_back(control.DelayTime);
        const GifImageDesc& r = frame.ImageDesc;
        for (int y = 0; y < r.Height; ++y)
            for (int x = 0; x < r.Width; ++x) {
                const GifColorType c = map->Colors[frame.RasterBits[y * r.Width + x]];
                // On a screen 10 wide, pixel (3, 0) of a frame at Left 2, Top 1 lands at 1 * 10 +
                // 2 + 3 = 15.
                picture[static_cast<std::size_t>((r.Top + y) * d.width + r.Left + x)] =
                    panel::Color{c.Red, c.Green, c.Blue}.pixel();
            }
        d.pictures.push_back(picture);
    }
    DGifCloseFile(gif, &error);
    return d;
}

} // namespace lum::test
