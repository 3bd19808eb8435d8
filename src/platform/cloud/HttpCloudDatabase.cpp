#include "platform/cloud/HttpCloudDatabase.h"

#include <chrono>
#include <random>
#include <thread>

#include "common/DataJson.h"
#include "common/Log.h"
#include "common/Ticks.h"
#include "platform/cloud/CloudSession.h"
#include "platform/cloud/HttpWorker.h"

namespace {

// Collections and ids travel in the path, so only plain names are sent.
bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

std::string DocumentPath(const std::string& collection, const std::string& id) {
  return "/v1/documents/" + collection + "/" + id;
}

std::string VersionOf(const std::string& etag) {
  std::string tag = etag;
  if (tag.starts_with("W/")) tag = tag.substr(2);
  if (tag.size() >= 2 && tag.front() == '"' && tag.back() == '"')
    tag = tag.substr(1, tag.size() - 2);
  return tag;
}

// The server's error text, or the status when it gave none.
std::string Problem(const HttpReply& reply) {
  if (!reply.reached()) return reply.error;
  std::optional<DataValue> body = datajson::ReadLeniently(reply.body);
  std::string message = body && body->AsMap() ? data::Text(*body->AsMap(), "error") : "";
  return "server answered " + std::to_string(reply.status) +
         (message.empty() ? "" : ": " + message);
}

// The server will not take the content as it is: too large, unreadable or against its rules.
// Signed out (401), a conflict (412) and the server's own trouble (5xx) are not refusals.
bool Refused(int status) {
  return status == 400 || status == 403 || status == 409 || status == 413 || status == 422;
}

// Fills a read result from the JSON text of a document, read so that a value that cannot be
// read is left out and the rest kept; false when the text is not a JSON object at all.
bool FillFields(DocumentResult& result, const std::string& body, const std::string& what) {
  int repaired = 0;
  std::string error;
  std::optional<DataValue> value = datajson::ReadLeniently(body, &repaired, &error);
  if (!value || !value->AsMap()) {
    Log::Warning("cloud: " + what + " cannot be read: " + (value ? "not a JSON object" : error));
    return false;
  }
  if (repaired > 0) {
    Log::Warning("cloud: " + what + ": " + std::to_string(repaired) +
                 " value(s) could not be read and were mended or left out");
  }
  result.fields = std::move(*value->AsMap());
  result.mendedValues = repaired;
  return true;
}

// The JSON text of fields; nullopt when a text in them is not valid UTF-8.
std::optional<std::string> Encode(const DataMap& fields) {
  try {
    return datajson::ToText(fields);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Reads a document from the server (never the cache). fallBack is set when the answer gives
// nothing to go by (no answer in time, a failing server, a document that cannot be read), so a
// cached copy may stand in for it.
DocumentResult ReadFromServer(HttpClient& client, CloudSession& session,
                              const std::string& collection, const std::string& id,
                              bool* fallBack) {
  DocumentResult result;
  HttpReply reply = client.Send("GET", DocumentPath(collection, id), "", session.AuthHeaders());
  *fallBack = !reply.reached() || reply.status >= 500;
  if (reply.status == 200) {
    if (FillFields(result, reply.body, "the server's " + collection + "/" + id)) {
      result.ok = true;
      result.exists = true;
      result.version = VersionOf(reply.etag);
      session.cache().Put(collection, id, reply.body, result.version);
    } else {
      result.error = "the server sent a document that cannot be read";
      *fallBack = true;
    }
  } else if (reply.status == 404) {
    result.ok = true;
    session.cache().Remove(collection, id);
  } else {
    result.error = Problem(reply);
  }
  return result;
}

DocumentResult ReadFromCache(CloudSession& session, const std::string& collection,
                             const std::string& id) {
  DocumentResult result;
  result.fromCache = true;
  std::optional<CachedDocument> cached = session.cache().Get(collection, id);
  if (!cached) {
    result.error = "not in the local cache";
    return result;
  }
  if (!FillFields(result, cached->body, "the cached " + collection + "/" + id)) {
    result.error = "the cached copy is unreadable";
    return result;
  }
  result.ok = true;
  result.exists = true;
  result.version = cached->version;
  return result;
}

// A whole write of this device the server never confirmed stands in for the server's answer
// when it is newer: the server's copy is still the one it replaced, or the server gives nothing
// to go by. One older than the server's copy is dropped: another device has written since.
std::optional<DocumentResult> UnsentWrite(CloudSession& session, const std::string& collection,
                                          const std::string& id, const DocumentResult& server,
                                          bool fallBack) {
  std::optional<CachedDocument> unsent = session.cache().Unsent(collection, id);
  if (!unsent) return std::nullopt;
  const bool unchanged =
      server.ok && (server.exists ? server.version == unsent->version : unsent->version.empty());
  if (!unchanged && !fallBack) {
    if (server.ok) {
      Log::Warning("cloud: a write of " + collection + "/" + id +
                   " never confirmed is older than the server's copy; dropped");
      session.cache().DropUnsent(collection, id);
    }
    return std::nullopt;
  }
  DocumentResult mine;
  if (!FillFields(mine, unsent->body, "the unsent " + collection + "/" + id)) {
    session.cache().DropUnsent(collection, id);
    return std::nullopt;
  }
  Log::Warning("cloud: " + collection + "/" + id +
               " read from a write of this device the server never confirmed");
  mine.ok = true;
  mine.exists = true;
  mine.unsent = true;
  mine.fromCache = fallBack;
  mine.version = server.exists ? server.version : unsent->version;
  return mine;
}

WriteResult BadName() {
  WriteResult result;
  result.error = "collection and id must be 1 to 128 letters, digits, _ or -";
  return result;
}

}  // namespace

HttpCloudDatabase::HttpCloudDatabase(HttpWorker& worker, CloudSession& session)
    : worker_(worker), session_(session) {}

void HttpCloudDatabase::Get(const std::string& collection, const std::string& id, ReadDone done,
                            Source source) {
  worker_.Run([this, collection, id, done = std::move(done), source](HttpClient& client) {
    DocumentResult result;
    if (!PlainName(collection) || !PlainName(id)) {
      result.error = BadName().error;
    } else if (source == Source::Cache) {
      result = ReadFromCache(session_, collection, id);
    } else {
      bool fallBack = false;
      result = ReadFromServer(client, session_, collection, id, &fallBack);
      std::optional<DocumentResult> unsent;
      if (source == Source::Default)
        unsent = UnsentWrite(session_, collection, id, result, fallBack);
      if (unsent) {
        result = std::move(*unsent);
      } else if (fallBack && source == Source::Default) {
        // The cached copy may be older than the server's, so a caller that writes back what it
        // read could overwrite newer data once the server answers again.
        DocumentResult cached = ReadFromCache(session_, collection, id);
        if (cached.ok) {
          Log::Warning("cloud: " + result.error + "; " + collection + "/" + id +
                       " read from the cache");
          result = std::move(cached);
        }
      }
    }
    if (done) worker_.Deliver([done, result = std::move(result)] { done(result); });
  });
}

void HttpCloudDatabase::Write(const std::string& method, const std::string& collection,
                              const std::string& id, const DataMap& fields, WriteDone done) {
  std::optional<std::string> body = Encode(fields);
  worker_.Run([this, method, collection, id, body = std::move(body),
               done = std::move(done)](HttpClient& client) {
    WriteResult result;
    if (!PlainName(collection) || !PlainName(id)) {
      result = BadName();
    } else if (!body) {
      result.error = "a text in the document is not valid UTF-8";
    } else {
      if (method == "PUT") {
        // Kept until the server confirms it: the game may close, or the server fail, first.
        std::optional<CachedDocument> known = session_.cache().Get(collection, id);
        session_.cache().KeepUnsent(collection, id, *body, known ? known->version : "");
      }
      HttpReply reply = client.Send(method, DocumentPath(collection, id),
                                    method == "DELETE" ? "" : *body, session_.AuthHeaders());
      if (reply.status == 200 || reply.status == 204) {
        result.ok = true;
        result.version = VersionOf(reply.etag);
        if (method != "PATCH") session_.cache().DropUnsent(collection, id);
        if (method == "PUT") {
          session_.cache().Put(collection, id, *body, result.version);
        } else {
          // A merge's result or a deletion: the next read fetches the truth.
          session_.cache().Remove(collection, id);
        }
      } else {
        result.conflict = reply.status == 412;
        result.refused = Refused(reply.status);
        result.error = Problem(reply);
      }
    }
    if (!result.ok)
      Log::Warning("cloud: " + method + " " + collection + "/" + id + " failed: " + result.error);
    if (done) worker_.Deliver([done, result = std::move(result)] { done(result); });
  });
}

void HttpCloudDatabase::Set(const std::string& collection, const std::string& id,
                            const DataMap& fields, WriteDone done) {
  Write("PUT", collection, id, fields, std::move(done));
}

void HttpCloudDatabase::Merge(const std::string& collection, const std::string& id,
                              const DataMap& fields, WriteDone done) {
  Write("PATCH", collection, id, fields, std::move(done));
}

void HttpCloudDatabase::Delete(const std::string& collection, const std::string& id,
                               WriteDone done) {
  Write("DELETE", collection, id, DataMap{}, std::move(done));
}

void HttpCloudDatabase::RunTransaction(const std::string& collection, const std::string& id,
                                       TransactionUpdate update, WriteDone done) {
  worker_.Run([this, collection, id, update = std::move(update),
               done = std::move(done)](HttpClient& client) {
    WriteResult result;
    if (!PlainName(collection) || !PlainName(id)) result = BadName();
    std::minstd_rand jitter(std::random_device{}());
    for (int attempt = 0; result.error.empty() && attempt < kTransactionAttempts; ++attempt) {
      bool fallBack = false;
      DocumentResult current = ReadFromServer(client, session_, collection, id, &fallBack);
      if (!current.ok) {
        result.error = current.error;
        break;
      }
      std::optional<DataMap> next;
      try {
        next = update(current);
      } catch (const std::exception& e) {
        result.error = std::string("the transaction's update failed: ") + e.what();
        break;
      }
      if (!next) {
        // The update chose not to write: the transaction ends without a change.
        result.ok = true;
        result.version = current.version;
        break;
      }
      std::optional<std::string> body = Encode(*next);
      if (!body) {
        result.error = "a text in the document is not valid UTF-8";
        break;
      }
      HttpClient::Headers headers = session_.AuthHeaders();
      if (current.exists) {
        headers.emplace_back("If-Match", "\"" + current.version + "\"");
      } else {
        headers.emplace_back("If-None-Match", "*");
      }
      HttpReply reply = client.Send("PUT", DocumentPath(collection, id), *body, headers);
      if (reply.status == 200) {
        result.ok = true;
        result.version = VersionOf(reply.etag);
        session_.cache().Put(collection, id, *body, result.version);
        break;
      }
      if (reply.status != 412) {
        result.refused = Refused(reply.status);
        result.error = Problem(reply);
        break;
      }
      // Another writer came first: wait a little (longer each time) and run again.
      result.conflict = true;
      std::uniform_int_distribution<int> wait(1, 5 + 10 * attempt);
      std::this_thread::sleep_for(std::chrono::milliseconds(wait(jitter)));
    }
    if (!result.ok && result.error.empty()) result.error = "gave up after repeated conflicts";
    if (result.ok) result.conflict = false;
    if (!result.ok)
      Log::Warning("cloud: transaction on " + collection + "/" + id + " failed: " + result.error);
    if (done) worker_.Deliver([done, result = std::move(result)] { done(result); });
  });
}

int64_t HttpCloudDatabase::ServerTimeUtc() const {
  return Ticks::NowUtc() + session_.clockOffset.load();
}

bool HttpCloudDatabase::ServerTimeKnown() const {
  return session_.clockKnown.load();
}

void HttpCloudDatabase::SyncServerTime(std::function<void(bool)> done) {
  worker_.Run([this, done = std::move(done)](HttpClient& client) {
    auto sent = std::chrono::steady_clock::now();
    HttpReply reply = client.Send("GET", "/v1/time");
    auto roundTrip = std::chrono::steady_clock::now() - sent;
    bool ok = false;
    if (reply.status == 200) {
      std::optional<DataValue> body = datajson::ReadLeniently(reply.body);
      if (body && body->AsMap()) {
        int64_t serverTicks = data::Int64(*body->AsMap(), "ticks");
        if (serverTicks > 0) {
          int64_t halfTrip =
              std::chrono::duration_cast<std::chrono::nanoseconds>(roundTrip).count() / 200;
          session_.clockOffset.store(serverTicks + halfTrip - Ticks::NowUtc());
          session_.clockKnown.store(true);
          ok = true;
        }
      }
    }
    if (!ok) Log::Warning("cloud: cannot read the server's time; using the device clock");
    if (done) worker_.Deliver([done, ok] { done(ok); });
  });
}
