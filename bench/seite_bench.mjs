// Page weight and the time from navigation to the first drawn addon card in headless chromium,
// each as a ratio against a reference measured in the same run:
//   weight: against the sum of the page and pictures the program was first sized for;
//   time:   against navigating the same browser to a plain static page on the demo site.
// The page's JSON endpoints are answered by fixed answers in the browser, so the figure is the
// page's own work (parse, script, first draw), not the guild site's.
//
//   node bench/seite_bench.mjs [build/linux]
import { spawn } from "node:child_process";
import { statSync } from "node:fs";
import path from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";

const wurzel = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const bau = path.resolve(wurzel, process.argv[2] || "build/linux");
const { chromium } = createRequire(path.join(wurzel, "oberflaeche/seite/package.json"))("playwright-core");
const RUNDEN = 25;

function starten(programm, argumente) {
  const prozess = spawn(programm, argumente, { stdio: ["ignore", "pipe", "inherit"] });
  const adresse = new Promise((fertig) => createInterface({ input: prozess.stdout })
    .on("line", (z) => { const m = z.match(/http:\/\/127\.0\.0\.1:\d+/); if (m) fertig(m[0]); }));
  return { prozess, adresse };
}

const seite = path.join(wurzel, "oberflaeche/seite");
const gewicht = ["index.html", "logo.webp", "wasserzeichen.webp", "didoda.webp"]
  .map((n) => statSync(path.join(seite, n)).size).reduce((a, b) => a + b, 0);
const bezug = 54216 + 42632 + 304132 + 3894;

const programm = starten(path.join(bau, "krumfelden-addons"), ["-kein-browser"]);
const probe = starten(path.join(bau, "werkzeuge/probeseite/probeseite"), []);
const [adresse, probeAdresse] = await Promise.all([programm.adresse, probe.adresse]);
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium", headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});

const antworten = {
  "/api/stand": { app: "0.22.1", installationen: [{ zweig: "_retail_", addons: "/spiel/_retail_/Interface/AddOns", woher: "übliche Ablage" }],
    schluessel: false, ablage: "/k/einstellungen.json", gewaehlt: "", wache: { an: false, minuten: 30 },
    entfernt: [], mitgeben: {}, quenvarPakete: [] },
  "/api/pakete": { pakete: Array.from({ length: 6 }, (_, i) => ({ ordner: "A" + i, name: "Addon " + i,
    satz: "Ein Satz.", aktuell: "1." + i, fassung: "1.0", installiert: i % 2 === 0, groesse: 123456,
    neu: { version: "1." + i, html: "<p>Neu: <b>dies</b> und das.</p><ul><li>eins</li></ul>" } })) },
  "/api/classcodex": { pakete: [] },
};

async function messen(ziel, fertig, mitAntworten) {
  const kontext = await browser.newContext();
  const p = await kontext.newPage();
  if (mitAntworten) {
    await p.route("**/api/**", (r) => r.fulfill({ contentType: "application/json",
      body: JSON.stringify(antworten[new URL(r.request().url()).pathname] || {}) }));
  }
  const anfang = performance.now();
  await p.goto(ziel, { waitUntil: "commit" });
  await p.waitForSelector(fertig, { state: "attached" });
  const dauer = performance.now() - anfang;
  await kontext.close();
  return dauer;
}

const median = (werte) => werte.sort((a, b) => a - b)[Math.floor(werte.length / 2)];
const karte = [], bezugsseite = [];
for (let i = 0; i < RUNDEN; i++) {
  karte.push(await messen(adresse, "#paketbereich .karte", true));
  bezugsseite.push(await messen(probeAdresse + "/addon/DIDODa", "h1", false));
}
await browser.close();
programm.prozess.kill();
probe.prozess.kill();

const k = median(karte), b = median(bezugsseite);
console.log(`Seitengewicht: ${gewicht} Bytes (Seite und Bilder), Bezug ${bezug} Bytes: ${(gewicht / bezug).toFixed(2)}x`);
console.log(`Erste Karte: ${k.toFixed(1)} ms (Median aus ${RUNDEN}), schlichte Seite ${b.toFixed(1)} ms: ${(k / b).toFixed(2)}x`);
