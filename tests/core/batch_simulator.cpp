#include "tests/core/batch_simulator.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace core {

namespace {

// Same and BatchNameLess both compare through this folding, so a change here shifts the matching
// of keywords, labels, faults and file names together.
char16_t Folded(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool Same(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Folded(x) == Folded(y); });
}

bool IsWord(std::u16string_view token, std::u16string_view word) {
    return Same(token, word);
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Digits alone count: a sign, a blank or an empty token gives nullopt. The limit of 9 digits keeps
// the value at 999999999 or below, which fits an int, so the casts in Command and Pause lose
// nothing. Leading zeros are read as decimal, so "010" is 10.
std::optional<std::int64_t> Number(std::u16string_view token) {
    if (token.empty() || token.size() > 9 || !std::all_of(token.begin(), token.end(), IsDigit)) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char16_t c : token) {
        value = value * 10 + (c - u'0');
    }
    return value;
}

std::u16string Decimal(std::int64_t value) {
    // std::to_string yields plain ASCII here, so widening char by char gives the right UTF-16
    // text.
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

// The name inside a token that is one quoted argument and nothing else.
std::optional<std::u16string> Unquoted(std::u16string_view token) {
    // The size test comes first because a lone quote is both front and back of its token. An empty
    // pair of quotes passes and gives an empty name, which differs from nullopt.
    if (token.size() < 2 || token.front() != u'"' || token.back() != u'"') {
        return std::nullopt;
    }
    const std::u16string_view inner = token.substr(1, token.size() - 2);
    // A quote in the middle means several quoted pieces were glued together, as in "a"=="b", and
    // that is not one name.
    if (inner.find(u'"') != std::u16string_view::npos) {
        return std::nullopt;
    }
    return std::u16string(inner);
}

// Quotes toggle as the scan goes, so text between them is passed over: in "a==b"=="c" the search
// for == gives 6, not 2.
size_t FindOutsideQuotes(std::u16string_view token, std::u16string_view what) {
    bool quoted = false;
    for (size_t i = 0; i < token.size(); ++i) {
        if (token[i] == u'"') {
            quoted = !quoted;
        } else if (!quoted && token.substr(i).starts_with(what)) {
            return i;
        }
    }
    return std::u16string_view::npos;
}

std::string Utf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        // A high surrogate is joined with the low one behind it, and the ++i below consumes that
        // second half. D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600, written as four
        // bytes.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

using Tokens = std::span<const std::u16string>;

// The redirections the batch puts after a command only silence it.
Tokens WithoutRedirection(Tokens tokens) {
    // The pair is tested before the single >nul, since its last token is 2>&1. Dropping them lets
    // Command check exact token counts: copy /b /y "a" "b" >nul 2>&1 shrinks from 7 tokens to 5. A
    // 2>&1 without >nul before it stays and makes the form unknown.
    if (tokens.size() >= 2 && IsWord(tokens[tokens.size() - 2], u">nul") && tokens.back() == u"2>&1") {
        return tokens.first(tokens.size() - 2);
    }
    if (!tokens.empty() && IsWord(tokens.back(), u">nul")) {
        return tokens.first(tokens.size() - 1);
    }
    return tokens;
}

class Interpreter {
public:
    explicit Interpreter(const BatchWorld& world)
        : fWorld(world), fProgram(world.Files), fAttempts(world.Faults.size(), 0), fLost(world.Losses.size(), false) {
        fCurrent = world.StartsInSystemFolder ? &fSystem : &fProgram;
        // Set, so that a "%" the batch fails to double turns into something else.
        fEnvironment[u"PATH"] = world.SystemFolder + u";C:\\Windows";
        fEnvironment[u"OS"] = u"Windows_NT";
        fEnvironment[u"SystemRoot"] = u"C:\\Windows";
    }

    BatchRun Run(std::u16string_view text) {
        std::vector<std::u16string> lines;
        if (!SplitLines(text, lines)) {
            return fRun;
        }
        size_t pc = 0;
        while (pc < lines.size()) {
            if (fRun.Steps.size() >= static_cast<size_t>(fWorld.StepLimit)) {
                Fail("no end after " + std::to_string(fWorld.StepLimit) + " steps");
                break;
            }
            fStep = BatchStep{.Line = pc, .Before = fProgram};
            fInLine = true;
            const std::optional<Flow> flow = Line(lines[pc]);
            if (!flow) {
                break;
            }
            fStep.Folder = fProgram;
            fRun.Steps.push_back(std::move(fStep));
            fInLine = false;
            if (flow->Kind == Flow::Exit) {
                fRun.ExitCode = flow->Code;
                break;
            }
            if (flow->Kind == Flow::Goto) {
                const std::optional<size_t> target = LabelLine(lines, pc, flow->Label);
                if (!target) {
                    Fail("no label :" + Utf8(flow->Label));
                    break;
                }
                pc = *target;
            }
            ++pc;
        }
        if (fRun.Failure.empty() && !fRun.ExitCode) {
            fRun.ExitCode = 0;  // past the last line
        }
        fRun.Folder = fProgram;
        return fRun;
    }

private:
    // What Run does after a line. Label has meaning for Goto alone and Code for Exit alone; the
    // default is to go on with the next line. An empty optional of this type means that Fail was
    // called.
    struct Flow {
        enum { Next, Goto, Exit } Kind = Next;
        std::u16string Label{};
        int Code = 0;
    };

    // Keeps the first reason and ignores later ones. Returning nullopt lets a handler of any
    // optional type write return Fail(...) in one go. Lines are counted from 0 inside and from 1
    // in the message.
    std::nullopt_t Fail(const std::string& why) {
        if (fRun.Failure.empty()) {
            fRun.Failure =
                fInLine ? "line " + std::to_string(fStep.Line + 1) + " `" + Utf8(fStep.Text) + "`: " + why : why;
        }
        return std::nullopt;
    }

    bool SplitLines(std::u16string_view text, std::vector<std::u16string>& lines) {
        // Each round starts just after a CR LF, so a text that ends with one leaves no empty line
        // behind it. An empty text gives no lines at all, and Run then ends with exit code 0.
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find(u"\r\n", start);
            if (end == std::u16string_view::npos) {
                Fail("the last line does not end with CR LF");
                return false;
            }
            const std::u16string_view line = text.substr(start, end - start);
            // Finds a CR or LF standing alone inside the line: "a\nb\r\n" reaches here as "a\nb"
            // and is refused.
            if (line.find_first_of(u"\r\n") != std::u16string_view::npos) {
                Fail("a line ends without CR LF: " + Utf8(line));
                return false;
            }
            lines.emplace_back(line);
            start = end + 2;
        }
        return true;
    }

    // The interpreter looks for a label from the line after the goto onwards,
    // then from the top.
    static std::optional<size_t> LabelLine(const std::vector<std::u16string>& lines, size_t from,
                                           std::u16string_view label) {
        // Starting at k = 1 begins behind the goto, and the modulo wraps to the top. With 5 lines
        // and a goto on index 3 the order is 4, 0, 1, 2, 3, so of two equal labels the next one
        // below wins.
        for (size_t k = 1; k <= lines.size(); ++k) {
            const size_t i = (from + k) % lines.size();
            if (lines[i].starts_with(u':') && Same(std::u16string_view(lines[i]).substr(1), label)) {
                return i;
            }
        }
        return std::nullopt;
    }

    // Arguments count from 1 as in %1. A number past the last argument gives an empty string, as a
    // missing argument does in a batch file.
    std::u16string Argument(int index) const {
        return index >= 1 && static_cast<size_t>(index) <= fWorld.Arguments.size() ? fWorld.Arguments[index - 1]
                                                                                   : std::u16string();
    }

    // "%" expansion as a batch file sees it, before the line is split.
    std::optional<std::u16string> Expand(std::u16string_view raw) {
        std::u16string out;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != u'%') {
                out += raw[i];
                continue;
            }
            if (i + 1 == raw.size()) {
                break;  // a lone "%" at the end vanishes
            }
            const char16_t next = raw[i + 1];
            if (next == u'%') {
                out += u'%';
                ++i;
            } else if (next >= u'1' && next <= u'9') {
                out += Argument(next - u'0');
                ++i;
            } else if (next == u'~') {
                size_t j = i + 2;
                std::u16string modifiers;
                // Takes the letters up to the digit, so %~dp0 is read as modifiers "dp" and index
                // 0. Other letters than "dp" are refused below.
                while (j < raw.size() && ((raw[j] >= u'a' && raw[j] <= u'z') || (raw[j] >= u'A' && raw[j] <= u'Z'))) {
                    modifiers += raw[j++];
                }
                if (j == raw.size() || !IsDigit(raw[j])) {
                    return Fail("unknown expansion %~" + Utf8(modifiers));
                }
                const int index = raw[j] - u'0';
                // Takes at most one quote off each end, so that a quoted argument can be put
                // inside the batch's own quotes. An argument that is a single quote becomes empty
                // at the first step and the second finds nothing to remove.
                if (modifiers.empty() && index >= 1) {
                    std::u16string value = Argument(index);
                    if (value.starts_with(u'"')) {
                        value.erase(0, 1);
                    }
                    if (value.ends_with(u'"')) {
                        value.pop_back();
                    }
                    out += value;
                } else if (modifiers == u"dp" && index == 0) {
                    // The separator is added because ProgramFolder is held without one; %~dp0
                    // therefore ends in a backslash, which Pushd takes off again.
                    out += fWorld.ProgramFolder + u"\\";
                } else {
                    return Fail("unknown expansion %~" + Utf8(modifiers) + std::to_string(index));
                }
                // j is at the digit, and the loop's own ++i moves past it.
                i = j;
            } else if (next == u'0' || next == u'*') {
                return Fail("unknown expansion %" + Utf8(std::u16string(1, next)));
            } else {
                const size_t close = raw.find(u'%', i + 1);
                if (close == std::u16string_view::npos) {
                    // Drops the "%" alone; the text behind it is still copied.
                    continue;  // a "%" without a partner vanishes
                }
                const std::u16string name(raw.substr(i + 1, close - i - 1));
                if (name.find(u':') != std::u16string::npos) {
                    return Fail("substitution in %" + Utf8(name) + "%");
                }
                // A variable that is not set stands for nothing in a batch file.
                if (const auto found = fEnvironment.find(name); found != fEnvironment.end()) {
                    out += found->second;
                }
                i = close;
            }
        }
        return out;
    }

    // Splits at blanks outside quotes. A character that would cut the line
    // into other commands must stand inside quotes.
    std::optional<std::vector<std::u16string>> Tokenize(std::u16string_view text) {
        std::vector<std::u16string> tokens;
        size_t i = 0;
        for (;;) {
            while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
                ++i;
            }
            if (i == text.size()) {
                return tokens;
            }
            std::u16string token;
            bool quoted = false;
            bool special = false;
            for (; i < text.size() && (quoted || (text[i] != u' ' && text[i] != u'\t')); ++i) {
                if (text[i] == u'"') {
                    quoted = !quoted;
                } else if (!quoted && std::u16string_view(u"&|<>^()").find(text[i]) != std::u16string_view::npos) {
                    special = true;
                }
                token += text[i];
            }
            // An open quote swallows the blanks up to the end of the text, so this can be met on
            // the last token alone.
            if (quoted) {
                return Fail("a quote is left open");
            }
            // The two redirections are let through because WithoutRedirection deals with them; a
            // token such as a&b is refused, while "a&b" in quotes passes.
            if (special && !IsWord(token, u">nul") && token != u"2>&1") {
                return Fail("the interpreter would take `" + Utf8(token) + "` apart");
            }
            tokens.push_back(std::move(token));
        }
    }

    std::optional<Flow> Line(const std::u16string& raw) {
        const std::optional<std::u16string> expanded = Expand(raw);
        if (!expanded) {
            return std::nullopt;
        }
        // Stored before the line is carried out, so that a failure from here on quotes the text
        // with its variables filled in.
        fStep.Text = *expanded;
        // Reached when the run falls into a label from above: it counts as a step and does
        // nothing. Blanks are refused because LabelLine compares the whole rest of the line with
        // the name.
        if (expanded->starts_with(u':')) {
            if (expanded->size() == 1 || expanded->find_first_of(u" \t") != std::u16string::npos) {
                return Fail("not a label");
            }
            return Flow{};
        }
        // Compared as a whole line, since Tokenize and Command have no form for a verb with "@".
        if (Same(*expanded, u"@ECHO OFF")) {
            return Flow{};
        }
        const auto tokens = Tokenize(*expanded);
        if (!tokens) {
            return std::nullopt;
        }
        return Command(*tokens);
    }

    // Matches verb, token count and switches together. A known verb in another shape falls through
    // all the tests to "unknown command". If calls this again for the command behind its
    // condition, so ifs can be nested.
    std::optional<Flow> Command(Tokens tokens) {
        if (tokens.empty()) {
            return Fail("no command");
        }
        const std::u16string& verb = tokens[0];
        if (IsWord(verb, u"if")) {
            return If(tokens.subspan(1));
        }
        if (IsWord(verb, u"goto") && tokens.size() == 2 && !tokens[1].starts_with(u'"')) {
            return Flow{.Kind = Flow::Goto, .Label = tokens[1]};
        }
        if (IsWord(verb, u"exit") && tokens.size() == 3 && IsWord(tokens[1], u"/b") && Number(tokens[2])) {
            return Flow{.Kind = Flow::Exit, .Code = static_cast<int>(*Number(tokens[2]))};
        }
        if (IsWord(verb, u"set") && tokens.size() == 3 && IsWord(tokens[1], u"/a")) {
            return Arithmetic(tokens[2]);
        }
        if (IsWord(verb, u"start")) {
            return Start(tokens);
        }
        if (IsWord(verb, u"pushd") && tokens.size() == 2 && Unquoted(tokens[1])) {
            return Pushd(*Unquoted(tokens[1]));
        }
        // Redirections are dropped for the forms below alone. On goto, exit, set, start or pushd
        // they remain and lead to a Failure.
        const Tokens quiet = WithoutRedirection(tokens);
        if (IsWord(verb, u"copy") && quiet.size() == 5 && IsWord(quiet[1], u"/b") && IsWord(quiet[2], u"/y") &&
            Unquoted(quiet[3]) && Unquoted(quiet[4])) {
            return CopyOrMove(BatchOp::Copy, *Unquoted(quiet[3]), *Unquoted(quiet[4]));
        }
        if (IsWord(verb, u"move") && quiet.size() == 4 && IsWord(quiet[1], u"/y") && Unquoted(quiet[2]) &&
            Unquoted(quiet[3])) {
            return CopyOrMove(BatchOp::Move, *Unquoted(quiet[2]), *Unquoted(quiet[3]));
        }
        if (IsWord(verb, u"del") && quiet.size() == 3 && IsWord(quiet[1], u"/f") && Unquoted(quiet[2])) {
            return Delete(*Unquoted(quiet[2]));
        }
        if (IsWord(verb, u"del") && quiet.size() == 2 && Unquoted(quiet[1])) {
            return Delete(*Unquoted(quiet[1]));
        }
        if (Unquoted(verb)) {
            return Pause(quiet);
        }
        return Fail("unknown command");
    }

    // Reads one condition and remembers in rest where the command begins. In if not exist "a" goto
    // b, i is 1 and rest is 3, counted after the if.
    std::optional<Flow> If(Tokens tokens) {
        size_t i = 0;
        const bool negated = !tokens.empty() && IsWord(tokens[0], u"not");
        if (negated) {
            ++i;
        }
        bool holds = false;
        size_t rest = 0;
        if (i + 1 < tokens.size() && IsWord(tokens[i], u"exist")) {
            const auto name = Unquoted(tokens[i + 1]);
            if (!name) {
                return Fail("unquoted name after exist");
            }
            fStep.Files.push_back(*name);
            // Looks in the current folder, so the answer depends on an earlier pushd.
            holds = fCurrent->contains(*name);
            rest = i + 2;
        } else if (i + 1 < tokens.size() && IsWord(tokens[i], u"errorlevel") && Number(tokens[i + 1])) {
            // True for the given level and above, as in the real interpreter: errorlevel 1 holds
            // for 1 and for higher values.
            holds = fErrorLevel >= *Number(tokens[i + 1]);
            rest = i + 2;
        } else if (i + 2 < tokens.size() && IsWord(tokens[i + 1], u"geq")) {
            const auto left = Number(tokens[i]);
            const auto right = Number(tokens[i + 2]);
            if (!left || !right) {
                return Fail("geq on something other than numbers");
            }
            holds = *left >= *right;
            rest = i + 3;
        } else if (i < tokens.size() && FindOutsideQuotes(tokens[i], u"==") != std::u16string::npos) {
            const size_t equals = FindOutsideQuotes(tokens[i], u"==");
            const std::u16string left = tokens[i].substr(0, equals);
            const std::u16string right = tokens[i].substr(equals + 2);
            if (!Unquoted(left) || !Unquoted(right)) {
                return Fail("unquoted comparison");
            }
            holds = left == right;
            rest = i + 1;
        } else {
            return Fail("unknown condition");
        }
        // Tested before the result is used, so an if that lacks its command is reported even when
        // its condition is false.
        if (rest >= tokens.size()) {
            return Fail("if without a command");
        }
        if (holds == negated) {
            return Flow{};
        }
        return Command(tokens.subspan(rest));
    }

    // Knows NAME=number and NAME+=number. A name that is not set, or holds no number, counts as 0:
    // N+=1 gives "1" at first and "5" when N was "4". The error level is left alone.
    std::optional<Flow> Arithmetic(std::u16string_view expression) {
        const size_t op = expression.find_first_of(u"+=");
        // op is npos when no operator was found; std::min keeps the length valid until the next
        // test refuses the expression.
        const std::u16string name(expression.substr(0, std::min(op, expression.size())));
        if (op == std::u16string_view::npos || name.empty() || !std::all_of(name.begin(), name.end(), [](char16_t c) {
                return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsDigit(c) || c == u'_';
            })) {
            return Fail("unknown arithmetic");
        }
        const bool adds = expression.substr(op).starts_with(u"+=");
        if (!adds && expression[op] != u'=') {
            return Fail("unknown arithmetic");
        }
        const auto value = Number(expression.substr(op + (adds ? 2 : 1)));
        if (!value) {
            return Fail("unknown arithmetic");
        }
        std::int64_t result = *value;
        if (adds) {
            const auto found = fEnvironment.find(name);
            result += found == fEnvironment.end() ? 0 : Number(found->second).value_or(0);
        }
        fEnvironment[name] = Decimal(result);
        return Flow{};
    }

    // Whether a fault hits this attempt; every fault on the operation and one
    // of its names counts the attempt.
    bool Faulted(BatchOp op, std::initializer_list<std::u16string_view> names) {
        bool hit = false;
        for (size_t i = 0; i < fWorld.Faults.size(); ++i) {
            const BatchFault& fault = fWorld.Faults[i];
            if (fault.Op != op || std::none_of(names.begin(), names.end(),
                                               [&](std::u16string_view name) { return Same(name, fault.Name); })) {
                continue;
            }
            ++fAttempts[i];
            if (fault.FailedAttempts == kFailsForGood || fAttempts[i] <= fault.FailedAttempts) {
                hit = true;
            }
        }
        return hit;
    }

    // Someone else takes a file away as the operation begins: the step then
    // found the folder without it, so a check on the batch's steps does not
    // blame the batch for it.
    void Lose(BatchOp op, std::initializer_list<std::u16string_view> names) {
        for (size_t i = 0; i < fWorld.Losses.size(); ++i) {
            const BatchLoss& loss = fWorld.Losses[i];
            if (fLost[i] || loss.Op != op || std::none_of(names.begin(), names.end(), [&](std::u16string_view name) {
                    return Same(name, loss.Name);
                })) {
                continue;
            }
            fLost[i] = true;
            fProgram.erase(loss.Name);
            fStep.Before = fProgram;
        }
    }

    std::string ContentOf(const std::u16string& name) const {
        const auto found = fCurrent->find(name);
        return found == fCurrent->end() ? std::string() : found->second;
    }

    std::optional<Flow> CopyOrMove(BatchOp op, const std::u16string& from, const std::u16string& to) {
        fStep.Files.insert(fStep.Files.end(), {from, to});
        Lose(op, {from, to});
        BatchOperation done{.Op = op, .Names = {from, to}, .Content = ContentOf(from), .Step = fRun.Steps.size()};
        const bool faulted = Faulted(op, {from, to});
        const auto source = fCurrent->find(from);
        if (!faulted && source != fCurrent->end()) {
            const std::string content = source->second;
            if (op == BatchOp::Move) {
                // One rename: the target is replaced, never missing.
                fCurrent->erase(source);
                fCurrent->erase(to);
                fCurrent->emplace(to, content);
            } else {
                (*fCurrent)[to] = content;
            }
            done.Succeeded = true;
        }
        fErrorLevel = done.Succeeded ? 0 : 1;
        fRun.Operations.push_back(std::move(done));
        return Flow{};
    }

    std::optional<Flow> Delete(const std::u16string& name) {
        fStep.Files.push_back(name);
        Lose(BatchOp::Delete, {name});
        BatchOperation done{
            .Op = BatchOp::Delete, .Names = {name}, .Content = ContentOf(name), .Step = fRun.Steps.size()};
        const bool faulted = Faulted(BatchOp::Delete, {name});
        const auto found = fCurrent->find(name);
        if (!faulted && found != fCurrent->end()) {
            fCurrent->erase(found);
            done.Succeeded = true;
        }
        fRun.Operations.push_back(std::move(done));
        return Flow{};
    }

    // Nothing is launched: the start is recorded with its name, arguments and the content found
    // under that name. A missing file is recorded too, with Started false and the error level at
    // 1.
    std::optional<Flow> Start(Tokens tokens) {
        if (tokens.size() < 3 || !Unquoted(tokens[1]) || !Unquoted(tokens[2])) {
            return Fail("start without a quoted title and program");
        }
        BatchStart start{.Name = *Unquoted(tokens[2]), .Step = fRun.Steps.size()};
        for (const auto& argument : tokens.subspan(3)) {
            if (argument.find(u'"') != std::u16string::npos || IsWord(argument, u">nul") || argument == u"2>&1") {
                return Fail("unknown argument of start");
            }
            start.Arguments.push_back(argument);
        }
        fStep.Files.push_back(start.Name);
        const auto found = fCurrent->find(start.Name);
        if (found != fCurrent->end()) {
            start.Content = found->second;
            // Decided by content and not by name, so a bad program that was moved or copied to
            // another name still fails to start.
            start.Started = !fWorld.ContentsThatCannotStart.contains(start.Content);
        }
        fErrorLevel = start.Started ? 0 : 1;
        fRun.Starts.push_back(std::move(start));
        return Flow{};
    }

    std::optional<Flow> Pushd(std::u16string folder) {
        if (folder.ends_with(u'\\')) {
            folder.pop_back();
        }
        BatchFolder* target = nullptr;
        if (Same(folder, fWorld.ProgramFolder)) {
            target = &fProgram;
        } else if (Same(folder, fWorld.SystemFolder)) {
            target = &fSystem;
        } else {
            return Fail("pushd into a folder the simulation does not hold");
        }
        BatchOperation done{.Op = BatchOp::Pushd, .Names = {folder}, .Step = fRun.Steps.size()};
        done.Succeeded = !Faulted(BatchOp::Pushd, {folder});
        // After a failed pushd the current folder stays as it was, and later names are looked up
        // there.
        if (done.Succeeded) {
            fCurrent = target;
        }
        fErrorLevel = done.Succeeded ? 0 : 1;
        fRun.Operations.push_back(std::move(done));
        return Flow{};
    }

    // ping by full path: "-n k" waits k - 1 seconds.
    std::optional<Flow> Pause(Tokens tokens) {
        const auto count = tokens.size() == 4 ? Number(tokens[2]) : std::nullopt;
        // A count exists when there are exactly 4 tokens, so the indexing is within bounds;
        // Command has already checked that the first one is quoted. "-n 3" adds 2 to Seconds
        // without any real waiting.
        if (!count || *count < 1 || !Same(*Unquoted(tokens[0]), fWorld.SystemFolder + u"\\ping.exe") ||
            tokens[1] != u"-n" || tokens[3] != u"127.0.0.1") {
            return Fail("unknown program or arguments");
        }
        fRun.Seconds += static_cast<int>(*count - 1);
        fErrorLevel = 0;
        return Flow{};
    }

    const BatchWorld& fWorld;
    BatchFolder fProgram;
    BatchFolder fSystem;
    BatchFolder* fCurrent = nullptr;
    std::map<std::u16string, std::u16string, BatchNameLess> fEnvironment;
    std::vector<int> fAttempts;
    std::vector<bool> fLost;
    // Set to 0 or 1 by copy, move, start and pushd, and to 0 by a pause.
    std::int64_t fErrorLevel = 0;
    BatchRun fRun;
    BatchStep fStep;
    bool fInLine = false;
};

}  // namespace

// Uses the same folding as Same, so two names share one map entry exactly when Same calls them
// equal: neither "App.exe" nor "APP.EXE" is less than the other.
bool BatchNameLess::operator()(std::u16string_view a, std::u16string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return Folded(x) < Folded(y); });
}

// Each call gets its own Interpreter, so nothing carries over from one run to the next and one
// world can serve several runs.
BatchRun RunBatch(std::u16string_view text, const BatchWorld& world) {
    return Interpreter(world).Run(text);
}

}  // namespace core
