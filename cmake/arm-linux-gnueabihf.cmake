# 32-bit Raspberry Pi OS (Debian armhf), with g++-arm-linux-gnueabihf.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TAVIX_CROSS_TRIPLET arm-linux-gnueabihf)
set(TAVIX_CROSS_DEBIAN_ARCHITECTURE armhf)
set(TAVIX_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
