# Cross-builds for another Linux architecture with Debian's cross compilers, included by the
# toolchain files that set TAVIX_CROSS_TRIPLET. The target's libraries (GoogleTest, libvterm,
# ALSA) come from Debian's multiarch packages in /usr/lib/<triplet>, so the build finds them as
# a native build finds its own; the tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TAVIX_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TAVIX_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TAVIX_CROSS_TRIPLET})

# pkg-config must see the target's .pc files, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${TAVIX_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# dpkg-shlibdeps reads the target's libraries for the package's Depends.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TAVIX_CROSS_DEBIAN_ARCHITECTURE})

# Test programs run under qemu-user with the target's libraries from Debian's multiarch packages
# (libc6 and libstdc++6 for the architecture), found where a Raspberry Pi has them. Not with the
# cross compiler's sysroot (-L /usr/<triplet>): its older C library never returns from
# pthread_create under qemu-user 7.2.
find_program(TAVIX_QEMU NAMES ${TAVIX_CROSS_QEMU})
if(TAVIX_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVIX_QEMU})
endif()
