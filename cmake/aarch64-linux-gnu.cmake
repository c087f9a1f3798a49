# 64-bit Raspberry Pi OS (Debian arm64), with g++-aarch64-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TAVIX_CROSS_TRIPLET aarch64-linux-gnu)
set(TAVIX_CROSS_DEBIAN_ARCHITECTURE arm64)
set(TAVIX_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
