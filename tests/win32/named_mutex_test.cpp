#include "win32/named_mutex.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A mutex made as an instance run as administrator makes it, seen from the
// user's normal rights: its security grants this process nothing.
HANDLE MakeMutexNobodyMayOpen(const std::u16string& name) {
    SECURITY_DESCRIPTOR descriptor;
    ::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    ACL empty;
    ::InitializeAcl(&empty, sizeof empty, ACL_REVISION);
    ::SetSecurityDescriptorDacl(&descriptor, TRUE, &empty, FALSE);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    return ::CreateMutexW(&attributes, TRUE, reinterpret_cast<const wchar_t*>(name.c_str()));
}

std::u16string UniqueName(const char16_t* what) {
    return std::u16string(u"Sombrix.Test.") + what + u"." +
           std::u16string(1, char16_t(u'A' + ::GetCurrentProcessId() % 26));
}

TEST(NamedMutexRefused, CountsAsHeldUntilItsMakerLetsItGo) {
    const std::u16string name = UniqueName(u"Refused");
    HANDLE maker = MakeMutexNobodyMayOpen(name);
    ASSERT_NE(maker, nullptr);

    ui::NamedMutex mutex(name);
    ASSERT_FALSE(mutex.Valid());
    EXPECT_TRUE(mutex.Refused());
    EXPECT_TRUE(ui::IsMutexHeldElsewhere(name));
    EXPECT_FALSE(mutex.TryAcquire(250));

    // The maker ends: the next start takes it within its wait.
    ::CloseHandle(maker);
    EXPECT_TRUE(mutex.TryAcquire(2000));
    EXPECT_TRUE(mutex.Owned());
    EXPECT_FALSE(mutex.Refused());
}

TEST(NamedMutexRefused, OneThatCanBeOpenedIsNotRefused) {
    const std::u16string name = UniqueName(u"Open");
    ui::NamedMutex first(name);
    ASSERT_TRUE(first.Valid());
    EXPECT_FALSE(first.Refused());
    EXPECT_FALSE(ui::IsMutexHeldElsewhere(name));
}

}  // namespace
