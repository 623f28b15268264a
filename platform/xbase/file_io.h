#pragma once
// Whole reads and writes at an offset, and the size of an open file: the
// few POSIX calls every engine file goes through.
#include <cstddef>
#include <cstdint>

namespace tessarin::xbase {

bool readAt(int fd, void* buffer, std::size_t size, std::uint64_t offset);
bool writeAt(int fd, const void* buffer, std::size_t size, std::uint64_t offset);
std::uint64_t sizeOfFile(int fd);

} // namespace tessarin::xbase
