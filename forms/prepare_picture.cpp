// Build-time tool: decodes a JPEG of the tree into the pixels a program shows, so that the
// program draws them straight from its own file without decoding anything at start.
//   kvelt_prepare_picture IN.jpg OUT_STEM NAMESPACE NAME
// writes OUT_STEM.bgrx (B, G, R, 0xff bytes, row after row) and OUT_STEM.cpp, which embeds
// them and defines `const forms::PreparedPixels NAMESPACE::NAME`. The decoding is
// Picture::Decode's own (the same library, pixel order and fast DCT), so the pixels are the
// ones the program would decode.
#include <turbojpeg.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: kvelt_prepare_picture IN.jpg OUT_STEM NAMESPACE NAME\n";
        return 2;
    }
    const std::string in = argv[1], stem = argv[2], space = argv[3], name = argv[4];
    // The assembler reads the pixels back by this name, in quotes.
    if (stem.find_first_of("\"\\\n") != std::string::npos) {
        std::cerr
            << "kvelt_prepare_picture: the output folder's name holds a quotation mark or a backslash\n";
        return 2;
    }
    std::ifstream file(in, std::ios::binary);
    const std::vector<unsigned char> jpeg((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (!file || jpeg.empty()) {
        std::cerr << "kvelt_prepare_picture: cannot read " << in << "\n";
        return 1;
    }
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (handle == nullptr ||
        tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &width, &height, &subsampling, &colorspace) !=
            0 ||
        width <= 0 || height <= 0) {
        std::cerr << "kvelt_prepare_picture: " << in << " is not a JPEG\n";
        return 1;
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    if (tjDecompress2(handle, jpeg.data(), jpeg.size(), pixels.data(), width, width * 4, height, TJPF_BGRX,
                      TJFLAG_FASTDCT) != 0 &&
        tjGetErrorCode(handle) == TJERR_FATAL) {
        std::cerr << "kvelt_prepare_picture: " << in << ": " << tjGetErrorStr2(handle) << "\n";
        return 1;
    }
    tjDestroy(handle);
    // The decoder leaves the fourth byte as it found it; the screen's format wants it opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xff;

    std::ofstream raw(stem + ".bgrx", std::ios::binary | std::ios::trunc);
    raw.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    // The pixels go in as they are, by the assembler: a C++ array of a million bytes would cost
    // the compiler far more. Read-only data, aligned for the drawing code's wide loads.
    const std::string symbol = "kvelt_prepared_" + space + "_" + name;
    std::ofstream cpp(stem + ".cpp", std::ios::trunc);
    cpp << "// Made by kvelt_prepare_picture from " << in << ": do not edit.\n"
        << "#include \"forms/picture.h\"\n\n"
        << "asm(\".section .rodata\\n.balign 64\\n.globl " << symbol << "\\n.hidden " << symbol << "\\n"
        << ".type " << symbol << ", @object\\n.size " << symbol << ", " << pixels.size() << "\\n"
        << symbol << ":\\n.incbin \\\"" << stem << ".bgrx\\\"\\n.previous\");\n"
        << "extern \"C\" const unsigned char " << symbol << "[];\n\n"
        << "namespace " << space << " {\n"
        << "extern const forms::PreparedPixels " << name << ";\n"
        << "const forms::PreparedPixels " << name << "{" << width << ", " << height << ", " << symbol
        << "};\n"
        << "}  // namespace " << space << "\n";
    raw.close();
    cpp.close();
    if (!raw || !cpp) {
        std::cerr << "kvelt_prepare_picture: cannot write " << stem << ".bgrx or .cpp\n";
        return 1;
    }
    return 0;
}
