/*
 * Keeps the wording as compile-time constants; inline gives every source file that includes them
 * the same single definition.
 */
#pragma once
/// The questions, dialog titles and filters of the project manager, as the user sees them.

#include <string_view>

namespace corvina::project {

inline constexpr std::string_view kProjectChangedQuestion = "Project has changed.\n\rDo you want to save changes?";
inline constexpr std::string_view kCreateFolderQuestion =
    "Specified directory does not exist.\n\rDo you want Corvina to create this directory?";
inline constexpr std::string_view kOverwriteProjectQuestion =
    "A project by that name already exists.\n\rDo you want to overwrite the existing project?";
inline constexpr std::string_view kOverwriteFileQuestion =
    "A file by that name already exists.\n\rDo you want to overwrite that file?";
inline constexpr std::string_view kDeleteFilesQuestion =
    "This will actually (physically) delete files from your disk. Continue ?";
inline constexpr std::string_view kDeleteProjectQuestion = "This will actually delete files from your disk. Continue ?";
// A yes to a deletion leads to lasting loss, so the wording of each such question has to match the
// extent of what its caller removes.
inline constexpr std::string_view kDeleteProjectFilesQuestion =
    "This will actually delete all files in this project from your disk. Continue ?";
inline constexpr std::string_view kAddOnSaveQuestion =
    "This file is not a part of the current project.\r\nDo you want to add this file to the project?";

inline constexpr std::string_view kSaveProjectTitle = "Select project name and directory for pages";
// A filter is a description and a pattern parted by "|"; only the pattern selects files, the
// bracketed one is for the reader. The pattern has to agree with kProjectExtension, or saved
// projects would not show up when opening.
inline constexpr std::string_view kSaveProjectFilter = "Corvina Project File (*.cvp)|*.cvp";
inline constexpr std::string_view kOpenProjectTitle = "Open Corvina Project";
inline constexpr std::string_view kOpenProjectFilter = "Corvina Project (*.cvp)|*.cvp";
inline constexpr std::string_view kCopyTitle = "Select file to copy to project directory";
// The pattern names the same extension that ListNonMembers looks for, so a copied document can
// then appear among the non-members.
inline constexpr std::string_view kCopyFilter = "Corvina Document (*.cvd)|*.cvd";

inline constexpr std::string_view kDownloadNote =
    "Please note that download times may vary due to browser caching, hardware compression type, and file type.";

}  // namespace corvina::project
