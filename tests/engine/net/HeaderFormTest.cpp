// The forms a server's values must have before they are kept and sent back in a header.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/HeaderForm.h"

namespace {

namespace Form = engine::HeaderForm;

// Each bad value breaks one part of the form. Both quotes are needed, the weak prefix must be a
// capital W with its slash, and a space, tab, quote or line break inside the quotes is refused.
// Empty quotes and bytes above 0x7F, here the two of a UTF-8 letter, pass.
TEST(HeaderForm, AnEntityTagIsAQuotedOpaqueTextWithoutControlsOrQuotes) {
    for (const char* good : {"\"v1\"", "W/\"v1\"", "\"\"", "\"a-b_c.d~e!#$%&'()*+,/:;<=>?@[]^`{|}\"", "\"\xc3\xa9\""})
        EXPECT_TRUE(Form::IsEntityTag(good)) << good;
    for (const char* bad : {"", "v1", "\"v1", "v1\"", "\"v\"1\"", "\"v1\"\r\nX-Injected: 1", "\"v1\rX: 1\"", "\"v 1\"",
                            "w/\"v1\"", "W/v1", "\"\t\""})
        EXPECT_FALSE(Form::IsEntityTag(bad)) << bad;
    // The limit counts the two quotes, so the longest text inside them is two less than
    // kMaxEntityTag. One more letter makes the whole tag one too long.
    EXPECT_TRUE(Form::IsEntityTag("\"" + std::string(Form::kMaxEntityTag - 2, 'a') + "\""));
    EXPECT_FALSE(Form::IsEntityTag("\"" + std::string(Form::kMaxEntityTag - 1, 'a') + "\""));
}

TEST(HeaderForm, AToken68CredentialIsItsCharactersThenPaddingOnly) {
    for (const char* good : {"abc", "2_AbC-9.x~y+z/w", "eyJhbGciOi.eyJzdWIi.SflKxw==", "a="})
        EXPECT_TRUE(Form::IsToken68(good, 64)) << good;
    for (const char* bad : {"", "=", "a=b", "a b", "a\r\nX: 1", "a\"", "a,b", "a;b"})
        EXPECT_FALSE(Form::IsToken68(bad, 64)) << bad;
    // The second argument is the longest length allowed: 65 letters against 64 fail though each
    // letter is valid.
    EXPECT_FALSE(Form::IsToken68(std::string(65, 'a'), 64));
}

TEST(HeaderForm, HeaderNamesAreTokensAndValuesHoldNoControlBytesButTab) {
    EXPECT_TRUE(Form::IsFieldName("If-None-Match"));
    EXPECT_FALSE(Form::IsFieldName("If None"));
    EXPECT_FALSE(Form::IsFieldName(""));
    EXPECT_FALSE(Form::IsFieldName("X:"));
    EXPECT_TRUE(Form::IsFieldValue("FIS_v2 token\twith tab"));
    EXPECT_TRUE(Form::IsFieldValue(""));
    // The string with the NUL is built with its length, 3, since a plain literal would end at the
    // NUL and leave just "a", which is a valid value.
    for (const std::string& bad :
         {std::string("a\rb"), std::string("a\nb"), std::string("a\0b", 3), std::string("\x7f")})
        EXPECT_FALSE(Form::IsFieldValue(bad));
}

}  // namespace
