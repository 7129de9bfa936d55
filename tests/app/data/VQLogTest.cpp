/*
 * Checks that nested dictionaries and arrays are dumped as indented text with secret values
 * hidden, and which key names count as secret. The dump and the key rule are tested apart, but
 * both use the same placeholder.
 */
#include <gtest/gtest.h>

#include "app/data/SecretKeys.h"
#include "app/data/VQLog.h"
#include "engine/core/Values.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class VQLogTest : public EngineTest {};

TEST_F(VQLogTest, DumpIndentsAndMasksSecrets) {
    RefDict* body = RefDict::create();
    body->set("ldata", StringValue::create("dG9rZW4="));
    body->set("stage", IntValue::create(3));
    RefDict* stage = RefDict::create();
    stage->set("KEY", StringValue::create("battle-key-123"));
    RefArray* waves = RefArray::create();
    waves->append(DoubleValue::create(0.5));
    stage->set("waves", waves);
    body->set("stage_data", stage);

    // Secrets are masked at every depth, here at the top and one level down. Array elements are
    // labelled with their position, and each level adds three spaces.
    const std::string dump = VQLog::outputDictionary(body, 0);
    EXPECT_EQ(dump,
              "\"ldata\" : <hidden>\n"
              "\"stage\" : 3\n"
              "\"stage_data\" : {\n"
              "   \"KEY\" : <hidden>\n"
              "   \"waves\" : [\n"
              "      \"0\" : 0.500000\n"
              "   ]\n"
              "}\n");
    EXPECT_EQ(VQLog::getIndentString(2), "      ");
}

TEST(SecretKeysRule, AccountAndBattleSecretsAreRecognised) {
    for (const char* key : {"preRequestData", "userData", "numKey", "strKey", "userId", "key", "ldata", "Key"})
        EXPECT_TRUE(SecretKeys::isSecretKey(key)) << key;
    // Case is ignored but the whole name must match, so Key is secret while keys is not.
    for (const char* key : {"dataVersion", "error_cd", "keys", "stage_data_dic"})
        EXPECT_FALSE(SecretKeys::isSecretKey(key)) << key;
    EXPECT_EQ(SecretKeys::shown("userId", "12345"), "<hidden>");
    EXPECT_EQ(SecretKeys::shown("ver", "1.0.0"), "1.0.0");
}

}  // namespace
