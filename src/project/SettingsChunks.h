#pragma once

// The chunks of the project file that hold nothing but settings. For this folder only.

#include <cstdint>

#include "project/ProjectSettings.h"

namespace vorlane {

class CExpRiff;
class CImpRiff;

inline constexpr std::int32_t kProjectVersion = 2;

void SaveSettingsChunks(CExpRiff& riff, const ProjectSettings& settings);
/// Reads the current chunk if it is one of them, in the layout of the file's version.
void LoadSettingsChunk(CImpRiff& riff, std::int32_t version, ProjectSettings& settings);
/// Brings what was read into the ranges that the engine relies on. An unknown audio format fails the file.
void VerifySettings(CImpRiff& riff, ProjectSettings& settings);

}  // namespace vorlane
