#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "DevServer.h"
#include "app/server/Base64.h"

// A local game server on a free loopback port for the length of one test, with a fresh
// state directory and its request log in a file.
class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "devserver-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        startServer({});
    }

    void TearDown() override {
        client.reset();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    void startServer(const std::string& scriptFile, const std::string& dataDir = DEVSERVER_DATA_DIR) {
        client.reset();
        server.reset();
        devserver::DevServerOptions options;
        options.dataDir = dataDir;
        options.stateDir = root + "/state";
        options.logFile = root + "/requests.log";
        options.scriptFile = scriptFile;
        server = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(server->start(0, error)) << error;
        ASSERT_GT(server->port(), 0);
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_read_timeout(5, 0);
        token = server->tokenFor("road");
        ASSERT_FALSE(token.empty());
    }

    httplib::Result post(const std::string& path, const std::string& body) {
        return client->Post(("/" + path).c_str(), body, "application/x-www-form-urlencoded");
    }

    // The reply as the game reads it: Base64 text of one JSON object.
    static bool decodeReply(const std::string& body, rapidjson::Document& doc) {
        std::string text;
        if (!base64DecodeText(body, text)) return false;
        doc.Parse(text.c_str(), text.size());
        return !doc.HasParseError() && doc.IsObject();
    }

    // POSTs with the road account's token and answers the decoded reply's error_cd, or
    // -1 when the reply is not Base64 JSON.
    int errorCdOf(const std::string& path, const std::string& extra = "") {
        auto res = post(path, "ldata=" + token + extra);
        if (!res || res->status != 200) return -2;
        rapidjson::Document doc;
        if (!decodeReply(res->body, doc) || !doc.HasMember("error_cd") || !doc["error_cd"].IsInt()) return -1;
        return doc["error_cd"].GetInt();
    }

    std::string logText() const {
        std::ifstream in(root + "/requests.log");
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }

    std::string root;
    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<httplib::Client> client;
    std::string token;
};
