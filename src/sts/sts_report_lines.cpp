/*
 * Builds every text that a test-suite run writes: the text report, the CSV report and the progress
 * lines. Each function returns whole lines with their line ends. The counters passed in are
 * expected to be already updated for the position being written. The CSV columns of csv_header and
 * csv_row must stay in the same order.
 */
#include "sts/sts_report_lines.h"

#include <cstdio>

namespace quarvel {

namespace {

std::string num(std::int64_t value) { return std::to_string(value); }

// A quote inside is doubled, so quotes and commas from the suite file read back whole.
std::string quoted(const std::string& text) {
    std::string field = "\"";
    for (const char c : text) {
        // A field a"b is written as "a""b", so a CSV reader recovers the original text.
        if (c == '"') field += '"';
        field += c;
    }
    return field + '"';
}

std::string resolved_part(const StsCounters& counters) {
    return "  resolues=" + num(counters.resolvedCount) + "/" + num(counters.positionsSeen) + "\n";
}

std::string score_total(const StsCounters& counters) {
    return num(counters.scoreSum) + " / " + num(counters.scoreMaxSum) + " (" +
           format_percentage(counters.scoreSum, counters.scoreMaxSum) + "%)";
}

}  // namespace

std::string format_percentage(std::int64_t scoreSum, std::int64_t scoreMaxSum) {
    // A maximum below 1 gives 0, which avoids a division by zero. 750 out of 1000 gives "75". "%g"
    // keeps six significant digits, so 2 out of 3 gives "66.6667".
    const double percent = scoreMaxSum >= 1 ? static_cast<double>(scoreSum) * 100.0 / static_cast<double>(scoreMaxSum) : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%g", percent);
    return text;
}

std::string report_header(const std::string& epdPath, std::int32_t depth, std::int64_t movetime) {
    std::string text = "=== Rapport de suite de tests (style STS) ===\n";
    text += "Fichier source : " + epdPath + "\n";
    if (depth > 0) text += "Profondeur fixe : " + num(depth) + "\n";
    if (movetime > 0) text += "Temps fixe par position : " + num(movetime) + " ms\n";
    text += "(eval en centipawns, point de vue du camp au trait dans CHAQUE position -- pas toujours Blancs)\n";
    text += "--- Detail par position (ecrit au fur et a mesure, voir historique) ---\n";
    return text;
}

std::string csv_header() {
    return std::string("id,attendu,joue_san,joue_uci,eval_cp,score,score_max,profondeur,nodes,temps_ms,") +
           "rang_coup_attendu,eval_coup_attendu_cp,bm_non_reconnu," + "resolues_jusqu_ici,analysees_jusqu_ici\n";
}

std::string resumption_line(std::uint64_t entries) {
    return "\n--- Reprise (--continue), " + std::to_string(entries) + " position(s) precedente(s) reintegrees ---\n";
}

std::string text_report_line(const StsOutcome& o, const StsCounters& counters) {
    std::string line = o.id + " : attendu=[" + o.expected + "] joue=" + o.playedSan + " (" + o.playedUci + ")";
    line += " eval=" + num(o.evalCp) + "cp" + " score=" + num(o.score) + "/" + num(o.scoreMax);
    line += " profondeur=" + num(o.depth) + " nodes=" + num(o.nodes) + " temps=" + num(o.timeMs) + "ms";
    if (o.expectedAnalyzed)
        line += "  [coup attendu : rang=" + (o.expectedRank >= 1 ? num(o.expectedRank) : "introuvable") +
                ", eval=" + num(o.expectedEvalCp) + "cp]";
    if (o.bmUnrecognized) line += "  [ATTENTION: bm non reconnu]";
    return line + resolved_part(counters);
}

std::string csv_row(const StsOutcome& o, const StsCounters& counters) {
    // The UCI text is written unquoted; the other text fields are quoted.
    std::string row = quoted(o.id) + "," + quoted(o.expected) + "," + quoted(o.playedSan) + "," + o.playedUci;
    row += "," + num(o.evalCp) + "," + num(o.score) + "," + num(o.scoreMax) + "," + num(o.depth);
    row += "," + num(o.nodes) + "," + num(o.timeMs) + ",";
    // Without analysis, the single comma leaves both columns empty, so every row keeps the 15
    // columns of the header.
    if (o.expectedAnalyzed) row += num(o.expectedRank) + "," + num(o.expectedEvalCp);
    else row += ",";
    row += std::string(",") + (o.bmUnrecognized ? "oui" : "non");
    return row + "," + num(counters.resolvedCount) + "," + num(counters.positionsSeen) + "\n";
}

std::string progress_line(const StsOutcome& o, const StsCounters& counters) {
    // positionCount is unsigned 64-bit, so std::to_string formats it rather than num.
    return "[" + num(counters.positionsSeen) + "/" + std::to_string(counters.positionCount) + "] " + o.id +
           " : attendu=" + o.expected + " joue=" + o.playedUci + " score=" + num(o.score) + "/" + num(o.scoreMax) +
           resolved_part(counters);
}

std::string text_report_closing(const StsCounters& counters) {
    std::string text = "\n=== Resultat ===\nPositions au total : " + num(counters.positionsSeen);
    if (counters.resumedCount > 0)
        text += " (dont " + num(counters.resumedCount) + " reprises d'un lancement precedent)";
    text += "\nScore total : " + score_total(counters) + "\n";
    if (counters.unrecognizedCount > 0)
        text += "ATTENTION : " + num(counters.unrecognizedCount) + " position(s) (ce lancement) avec un\n" +
                "coup attendu (bm) non reconnu -- voir les lignes marquees ci-dessus.\n";
    return text;
}

std::string console_closing(const std::string& textPath, const std::string& csvPath, const StsCounters& counters) {
    return "\nRapport texte ecrit dans " + textPath + "\nRapport CSV ecrit dans " + csvPath +
           "\n\n=== Score final : " + score_total(counters) + " ===\n";
}

}  // namespace quarvel
