# The codecs of archive blocks: LZ4 from its library, and the LZMA decoder compiled from the C
# sources of the LZMA SDK that the lzma-dev package installs.
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)

find_path(KESTRUM_LZMA_SDK_DIR LzmaDec.c PATHS /usr/include/lzma NO_DEFAULT_PATH REQUIRED)

# Headers are included as <lzma/LzmaDec.h>; the SDK's own files find their siblings by quotes.
add_library(kestrum_lzma_decoder STATIC ${KESTRUM_LZMA_SDK_DIR}/LzmaDec.c)
# The archive fuzz target decodes untrusted blocks through it.
kestrum_fuzz_coverage(kestrum_lzma_decoder)

# The encoder serves only to make test fixtures. Single-threaded match finder; the SDK leaves one
# variable set but unused, one self-assignment and one misleading indentation, which are its code,
# not ours (g++ ignores the clang-only option).
add_library(kestrum_lzma_encoder STATIC ${KESTRUM_LZMA_SDK_DIR}/LzmaEnc.c ${KESTRUM_LZMA_SDK_DIR}/LzFind.c)
target_compile_definitions(kestrum_lzma_encoder PUBLIC _7ZIP_ST)
target_compile_options(kestrum_lzma_encoder PRIVATE -Wno-unused-but-set-variable -Wno-misleading-indentation
                                                   -Wno-self-assign)
