// SPDX-FileCopyrightText: 2026 The Brisvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What Windows reads from brisvane.exe itself: its version information, as
// Explorer's properties show it, and the application manifest it starts the
// program by.

#include "win32_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisvane {
namespace {

// The built program, beside this test program.
std::wstring ProgramPath() {
    return win32_test::WideOfAscii(win32_test::ProgramFolder()) + L"\\brisvane.exe";
}

// One value of the version information's US English block; empty when missing.
std::wstring VersionValue(const std::wstring& program, const std::wstring& name) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(program.c_str(), 0, size, block.data())) return {};
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = L"\\StringFileInfo\\040904B0\\" + name;
    if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0) return {};
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(ProgramResources, TheVersionInformationNamesTheMakerAndTheCopyright) {
    const std::wstring program = ProgramPath();
    EXPECT_EQ(VersionValue(program, L"CompanyName"), L"The Brisvane developers");
    EXPECT_EQ(VersionValue(program, L"LegalCopyright"),
              L"Copyright (C) 2026 The Brisvane developers. License: GPL-3.0-or-later");
    EXPECT_EQ(VersionValue(program, L"ProductName"), L"Brisvane");
}

TEST(ProgramResources, TheManifestNamesWindows10And11AndLeavesDpiAwarenessToQt) {
    const HMODULE module = LoadLibraryExW(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // Number 1 is the manifest Windows reads as it starts a program.
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(resource, nullptr);
    const HGLOBAL loaded = LoadResource(module, resource);
    const std::string manifest(static_cast<const char*>(LockResource(loaded)),
                               SizeofResource(module, resource));
    FreeLibrary(module);

    EXPECT_NE(manifest.find("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"),
              std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
    EXPECT_EQ(manifest.find("dpiAware"), std::string::npos) << manifest;
}

}  // namespace
}  // namespace brisvane
