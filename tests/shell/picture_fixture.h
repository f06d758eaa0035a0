#pragma once
// Small pictures for the logo tests: a PNG file written with the PNG library itself.
#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "shared/picture_files.h"

// A picture of w × h whose left half is red and right half blue.
inline logo::Immagine rossoBlu(int w, int h) {
    logo::Immagine im{w, h, logo::Bytes(static_cast<size_t>(w) * h * 3)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &im.rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = x < w / 2 ? 255 : 0;
            p[2] = x < w / 2 ? 0 : 255;
        }
    return im;
}

inline void scriviPng(const std::string& file, const logo::Immagine& im) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(im.larghezza);
    png.height = static_cast<png_uint_32>(im.altezza);
    png.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png, file.c_str(), 0, im.rgb.data(), 0, nullptr))
        throw std::runtime_error("PNG not written: " + file);
}
