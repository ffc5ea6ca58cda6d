// The debugger trace's lines: one line per failure, and the system's codes
// spelled the way its documentation lists them, so they can be looked up.
#include "core/trace_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TraceLine, OneFailureIsOneLine) {
    EXPECT_EQ(core::TraceLine(u"TShadowManager::Execute", u"error 5"), u"TShadowManager::Execute: error 5\n");
    // A what() with its own line breaks and tabs must not split the failure.
    EXPECT_EQ(core::TraceLine(u"a\nb", u"first\r\nsecond\tthird"), u"a b: first  second third\n");
    EXPECT_EQ(core::TraceLine(u"影の更新", u"失敗"), u"影の更新: 失敗\n");
}

TEST(TraceText, CodesAsTheDocumentationListsThem) {
    EXPECT_EQ(core::SystemErrorTraceText(0), u"error 0");
    EXPECT_EQ(core::SystemErrorTraceText(12002), u"error 12002");  // a WinHTTP time-out
    EXPECT_EQ(core::SystemErrorTraceText(0xFFFFFFFFu), u"error 4294967295");
    EXPECT_EQ(core::StatusTraceText(0x80070005u), u"status 0x80070005");
    EXPECT_EQ(core::StatusTraceText(0xC000A000u), u"status 0xC000A000");  // an NTSTATUS
    EXPECT_EQ(core::StatusTraceText(0x1u), u"status 0x00000001");
}

TEST(TraceText, AnExceptionSaysWhatItCarries) {
    EXPECT_EQ(core::ExceptionTraceText("bad allocation"), u"exception: bad allocation");
    EXPECT_EQ(core::ExceptionTraceText("\xE5\xBD\xB1"), u"exception: 影");
    EXPECT_EQ(core::ExceptionTraceText("cut \xE5\xBD"), u"exception: cut \uFFFD");
    EXPECT_EQ(core::ExceptionTraceText(""), u"exception without a text");
    EXPECT_EQ(core::ExceptionTraceText(nullptr), u"exception without a text");
}

}  // namespace
