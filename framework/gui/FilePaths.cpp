/*
 * Turns paths and extension lists into the strings the file dialog uses. DirectoryOfPath cuts a
 * path back to its last separator. FileDialogFilter builds a filter ended by two NULs plus a
 * default extension, and refuses lists too long for the dialog's fixed buffers.
 */
#include "framework/gui/FilePaths.h"

#include <cstring>

namespace {

// What the dialog's fixed buffers take.
constexpr size_t kMaxPatternText = 255;
constexpr size_t kMaxDefaultExtension = 15;

}  // namespace

std::string DirectoryOfPath(const char* path, const char* separators)
{
  if (!path || !separators)
    return std::string();
  const size_t length = std::strlen(path);
  bool folder = false;
  size_t last = 0;
  for (size_t i = 0; i < length; ++i)
    if (std::strchr(separators, path[i]))
    {
      // "C:\dir\f.wav" gives "C:\dir\". In "dir\" the only separator is the last character, so it
      // gives "".
      folder = folder || i + 1 < length;
      last = i;
    }
  return folder ? std::string(path, last + 1) : std::string();
}

bool FileDialogFilter(const char* extensions, std::string* filter, std::string* defaultExtension)
{
  std::string patterns;
  std::string first;
  for (const char* p = extensions ? extensions : ""; *p;)
  {
    if (*p == ' ')
    {
      ++p;
      continue;
    }
    const size_t word = std::strcspn(p, " ");
    if (first.empty())
      first.assign(p, word);
    patterns += patterns.empty() ? "*." : ";*.";
    patterns.append(p, word);
    p += word;
  }
  if (patterns.empty() || patterns.size() > kMaxPatternText || first.size() > kMaxDefaultExtension)
    return false;
  *filter = patterns + '\0' + patterns + '\0' + '\0';
  *defaultExtension = first;
  return true;
}
