// The page in a real browser: Debian's chromium driven by playwright-core, against the real
// program and the demo guild site, each test with its own home folder and game folder.
//
//   KRUMFELDEN_BAU=build/linux node --test oberflaeche/seite/seite_test.mjs
//
// Screenshots land in $KRUMFELDEN_BAU/../browser/.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, writeFileSync, existsSync, readFileSync, symlinkSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const wurzel = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const bau = path.resolve(wurzel, process.env.KRUMFELDEN_BAU || "build/linux");
const bilder = path.resolve(bau, "..", "browser");
mkdirSync(bilder, { recursive: true });

let browser;
before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.KRUMFELDEN_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
});
after(async () => browser && browser.close());

// Starts `programm` and resolves with the first line of its output that matches `muster`.
function startenUndLesen(programm, argumente, env, muster, aufraeumen) {
  const prozess = spawn(programm, argumente, { env, stdio: ["pipe", "pipe", "inherit"] });
  aufraeumen.push(() => prozess.kill("SIGKILL"));
  return new Promise((fertig, fehler) => {
    const zeilen = createInterface({ input: prozess.stdout });
    zeilen.on("line", (zeile) => {
      const treffer = zeile.match(muster);
      if (treffer) fertig(treffer[0]);
    });
    prozess.on("exit", (code) => fehler(new Error(programm + " endete mit " + code)));
  });
}

// A home folder with a Wine prefix holding a retail game (found as "übliche Ablage"), the
// demo site, and the program. `addons` preinstalls folders: name -> version or null.
// Endpoints that are not built yet answer 404; a test that needs one is skipped, not failed.
async function aufbauen(t, { spiel = true, addons = {}, werte = {}, braucht = ["/api/stand"] } = {}) {
  const aufraeumen = [];
  const heim = mkdtempSync(path.join(tmpdir(), "krumfelden-seite-"));
  aufraeumen.push(() => rmSync(heim, { recursive: true, force: true }));
  t.after(() => aufraeumen.reverse().forEach((f) => f()));
  const retail = path.join(heim, ".wine/drive_c/World of Warcraft/_retail_");
  const addOns = path.join(retail, "Interface/AddOns");
  mkdirSync(path.join(heim, ".wine/dosdevices"), { recursive: true });
  symlinkSync("../drive_c", path.join(heim, ".wine/dosdevices/c:"));
  if (spiel) mkdirSync(addOns, { recursive: true });
  for (const [ordner, fassung] of Object.entries(addons)) {
    mkdirSync(path.join(addOns, ordner), { recursive: true });
    writeFileSync(path.join(addOns, ordner, ordner + ".toc"), `## Title: ${ordner}\n## Version: ${fassung}\n`);
  }
  const konfig = path.join(heim, "konfig");
  mkdirSync(path.join(konfig, "DIDODa"), { recursive: true });
  writeFileSync(path.join(konfig, "DIDODa/einstellungen.json"),
    JSON.stringify({ selbstAktualisieren: false, ...werte }));

  const seite = await startenUndLesen(path.join(bau, "werkzeuge/probeseite/probeseite"), [],
    process.env, /^http:\/\/127\.0\.0\.1:\d+$/, aufraeumen);
  const env = { ...process.env, HOME: heim, XDG_CONFIG_HOME: konfig, WINEPREFIX: "" };
  const adresse = await startenUndLesen(path.join(bau, "krumfelden-addons"),
    ["-kein-browser", "-seite", seite], env, /http:\/\/127\.0\.0\.1:\d+/, aufraeumen);
  for (const pfad of braucht) {
    const antwort = await fetch(adresse + pfad);
    if (antwort.status === 404) {
      t.skip(pfad + " gibt es noch nicht");
      return null;
    }
  }
  return { heim, addOns, seite, adresse };
}

// A fresh browser context on the page; every request is noted, dialogs are answered from
// `antworten` (true/false for confirm, a text or null for prompt) and noted.
async function oeffnen(t, adresse, { pollMs, antworten = [] } = {}) {
  const kontext = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  t.after(() => kontext.close());
  const seite = await kontext.newPage();
  const anfragen = [];
  const dialoge = [];
  seite.on("request", (r) => anfragen.push({ url: r.url(), methode: r.method(), koerper: r.postData() }));
  seite.on("dialog", async (d) => {
    dialoge.push({ art: d.type(), text: d.message() });
    const antwort = antworten.shift();
    if (antwort === false || antwort === null || antwort === undefined) await d.dismiss();
    else await d.accept(antwort === true ? undefined : antwort);
  });
  const fehler = [];
  seite.on("pageerror", (e) => fehler.push(e.message));
  if (pollMs) await seite.addInitScript((ms) => { window.__pollMs = ms; }, pollMs);
  await seite.goto(adresse);
  return { seite, anfragen, dialoge, fehler };
}

async function bild(seite, name) {
  await seite.screenshot({ path: path.join(bilder, name + ".png"), fullPage: true });
}

const text = (seite, selektor) => seite.locator(selektor).first().innerText();
const karte = (seite, ordner) => seite.locator(`#paketbereich .karte[data-ordner="${ordner}"]`);

test("erste Ladung: Kopf, Band, Installation, nichts von außen", async (t) => {
  const u = await aufbauen(t);
  if (!u) return;
  const { adresse } = u;
  const { seite, anfragen, fehler } = await oeffnen(t, adresse);
  assert.equal(await seite.title(), "Krumfelden Addons");
  assert.equal(await seite.getAttribute("html", "lang"), "de");
  await seite.waitForFunction(() => document.getElementById("appfassung").textContent === "App 0.22.1");
  const inst = seite.locator("#installationen .inst");
  await inst.first().waitFor();
  assert.equal(await inst.count(), 1);
  assert.equal(await text(seite, "#installationen .inst .zweig"), "_retail_");
  assert.equal(await text(seite, "#installationen .inst .woher"), "übliche Ablage");
  assert.match(await inst.getAttribute("class"), /aktiv/);
  assert.match(await inst.getAttribute("title"), /_retail_\/Interface\/AddOns$/);
  const logo = await seite.evaluate(() => document.querySelector("header img").naturalWidth);
  assert.equal(logo, 535);
  assert.equal(await seite.evaluate(() => document.getElementById("wasserzeichen").naturalHeight), 908);
  await bild(seite, "erste-ladung");
  const ursprung = new URL(adresse).origin;
  assert.deepEqual(anfragen.filter((a) => !a.url.startsWith(ursprung)), []);
  assert.deepEqual(fehler, []);
});

test("keine Installation: Hinweise und leere Felder", async (t) => {
  const u = await aufbauen(t, { spiel: false });
  if (!u) return;
  const { adresse } = u;
  const { seite } = await oeffnen(t, adresse);
  await seite.getByText("Keine Spielinstallation gefunden. Trag den Ordner unten von Hand ein.").waitFor();
  await seite.getByText("Erst eine Spielinstallation wählen.").waitFor();
  assert.equal(await text(seite, "#band-addon-neben"), "kein Ordner gewählt");
  assert.equal(await seite.locator("#weitere").isHidden(), true);
  await bild(seite, "keine-installation");
});

test("Karten in jedem Zustand, Band und Texte als Text", async (t) => {
  const u = await aufbauen(t, {
    addons: { DIDODa: "3.4.1", Quenvar: "0.8.0" },
    werte: { entfernt: ["Krumfelden_Raidrahmen"] },
    braucht: ["/api/stand", "/api/pakete"],
  });
  if (!u) return;
  const { adresse } = u;
  const { seite } = await oeffnen(t, adresse);
  await karte(seite, "Krumfelden_Raidrahmen").waitFor();
  const faelle = [
    // folder, badge, main button, strong, remove button
    ["DIDODa", "3.4.1 · aktuell", "Neu einspielen", false, true],
    ["Quenvar", "0.8.0 → 0.8.2", "Auf 0.8.2 aktualisieren", true, true],
    ["ROVuruvo", "nicht installiert", "1.9.0 installieren", true, false],
    ["Krumfelden_Raidrahmen", "entfernt", "2.0 installieren", true, false],
  ];
  for (const [ordner, abzeichen, knopf, stark, entfernen] of faelle) {
    const k = karte(seite, ordner);
    assert.equal(await k.locator(".abzeichen").innerText(), abzeichen, ordner);
    assert.equal(await k.locator("button.haupt").innerText(), knopf, ordner);
    assert.equal(/stark/.test(await k.locator("button.haupt").getAttribute("class")), stark, ordner);
    assert.equal(await k.locator("button.entfernen").count(), entfernen ? 1 : 0, ordner);
  }
  // The ready card opens its release note from the start, the others do not.
  assert.equal(await karte(seite, "Quenvar").locator("details.neu").getAttribute("open"), "");
  assert.equal(await karte(seite, "DIDODa").locator("details.neu").getAttribute("open"), null);
  // A name with markup characters stays text.
  assert.equal(await karte(seite, "Krumfelden_Raidrahmen").locator(".name").innerText(),
    'Raidrahmen <Krumfelden> & "Freunde"');
  assert.equal(await seite.locator("#paketbereich .name b, #paketbereich krumfelden").count(), 0);
  const link = karte(seite, "DIDODa").locator("a.seite");
  assert.equal(await link.getAttribute("target"), "_blank");
  assert.match(await link.getAttribute("rel"), /noreferrer/);
  assert.match(await text(seite, "#band-seite-neben"), /^4 Addons im Angebot$/);
  assert.equal(await text(seite, "#band-addon"), "1 bereit");
  assert.equal(await text(seite, "#band-addon-neben"), "Quenvar 0.8.2");
  await bild(seite, "kartenzustaende");
});

test("einspielen und entfernen über die Knöpfe und die Rückfrage", async (t) => {
  const u = await aufbauen(t, { braucht: ["/api/stand", "/api/pakete", "/api/einspielen", "/api/entfernen"] });
  if (!u) return;
  const { adresse, addOns, seite: gilde } = u;
  const { seite, dialoge } = await oeffnen(t, adresse, { antworten: [false, true] });
  await karte(seite, "ROVuruvo").locator("button.haupt").click();
  await seite.getByText("ROVuruvo 1.9.0 ist eingespielt. Wenn WoW läuft, tippe /reload.").waitFor();
  assert.ok(existsSync(path.join(addOns, "ROVuruvo/ROVuruvo.toc")));
  await karte(seite, "ROVuruvo").locator(".abzeichen", { hasText: "1.9.0 · aktuell" }).waitFor();

  // A new version on the site shows as ready after the next load.
  await fetch(gilde + "/demo/neue-fassung?ordner=ROVuruvo", { method: "POST" });
  await seite.reload();
  await karte(seite, "ROVuruvo").locator(".abzeichen", { hasText: "1.9.0 → 1.9.1" }).waitFor();
  await bild(seite, "update-bereit");

  // Cancelled the first time, confirmed the second.
  await karte(seite, "ROVuruvo").locator("button.entfernen").click();
  assert.equal(dialoge.length, 1);
  assert.equal(dialoge[0].text, `ROVuruvo aus ${addOns} entfernen?\n\nDeine Einstellungen und Sequenzen im ` +
    "Spielstand bleiben. Von selbst kommt es nicht zurück; einspielen geht jederzeit wieder.");
  assert.ok(existsSync(path.join(addOns, "ROVuruvo")));
  await karte(seite, "ROVuruvo").locator("button.entfernen").click();
  await seite.locator("#meldung .gut", { hasText: "ROVuruvo ist aus" }).waitFor();
  assert.ok(!existsSync(path.join(addOns, "ROVuruvo")));
  await karte(seite, "ROVuruvo").locator(".abzeichen", { hasText: "entfernt" }).waitFor();
  await bild(seite, "entfernt");
});

test("Ordner von Hand: Fehler, dann die Auswahl folgt dem Ordner", async (t) => {
  const u = await aufbauen(t, { braucht: ["/api/stand", "/api/ordner"] });
  if (!u) return;
  const { adresse, heim } = u;
  const zweites = path.join(heim, "Spiele/World of Warcraft");
  mkdirSync(path.join(zweites, "_classic_/Interface/AddOns"), { recursive: true });
  const { seite } = await oeffnen(t, adresse);
  await seite.locator("#installationen .inst").first().waitFor();

  await seite.fill("#pfad", "  " + path.join(heim, "leer") + "  ");
  await seite.click("#pfad-pruefen");
  await seite.locator("#meldung .schlecht", { hasText: "Dort liegt keine Spielinstallation." }).waitFor();

  await seite.fill("#pfad", zweites);
  await seite.press("#pfad", "Enter");
  await seite.locator("#meldung .gut", { hasText: "Ordner übernommen." }).waitFor();
  assert.equal(await seite.inputValue("#pfad"), "");
  await seite.locator("#installationen .inst").nth(1).waitFor();
  const aktiv = seite.locator("#installationen .inst.aktiv");
  assert.equal(await aktiv.count(), 1);
  assert.equal(await aktiv.locator(".zweig").innerText(), "_classic_");
  assert.equal(await aktiv.locator(".woher").innerText(), "selbst gewählt");
  // Clicking the other card moves the selection there.
  await seite.locator("#installationen .inst", { hasText: "_retail_" }).click();
  assert.equal(await seite.locator("#installationen .inst.aktiv .zweig").innerText(), "_retail_");
  await bild(seite, "ordner-von-hand");
});

test("Wächter: Schalter, und der Regler behält seinen Wert, solange er gehalten wird", async (t) => {
  const u = await aufbauen(t, { braucht: ["/api/stand", "/api/wache"] });
  if (!u) return;
  const { adresse } = u;
  const { seite, anfragen } = await oeffnen(t, adresse, { pollMs: 250 });
  await seite.waitForFunction(() => document.getElementById("band-wache").textContent === "aus");
  assert.equal(await text(seite, "#wache-text"), "Aus. Aktualisiert wird nur auf Knopfdruck.");
  await seite.click("#wache-schalter");
  await seite.waitForFunction(() => document.getElementById("band-wache").textContent === "an");
  assert.equal(await seite.getAttribute("#wache-schalter", "aria-checked"), "true");
  assert.equal(await text(seite, "#band-wache-neben"), "erste Prüfung steht aus");
  assert.deepEqual(JSON.parse(anfragen.find((a) => a.url.endsWith("/api/wache")).koerper), { an: true });

  // Hold the grip, drag to the far right, wait through several polls, then let go.
  const regler = await seite.locator("#wache-minuten").boundingBox();
  await seite.mouse.move(regler.x + regler.width / 2, regler.y + regler.height / 2);
  await seite.mouse.down();
  await seite.mouse.move(regler.x + regler.width - 1, regler.y + regler.height / 2, { steps: 5 });
  const polls = anfragen.filter((a) => a.url.endsWith("/api/stand")).length;
  await seite.waitForTimeout(1500);
  assert.ok(anfragen.filter((a) => a.url.endsWith("/api/stand")).length >= polls + 3);
  assert.equal(await seite.inputValue("#wache-minuten"), "60");
  assert.equal(await text(seite, "#wache-minuten-wert"), "60 Minuten");
  assert.equal(await text(seite, "#wache-takt"), "60");
  await seite.mouse.up();
  await seite.waitForFunction(() => document.getElementById("wache-minuten-wert").textContent === "60 Minuten" &&
    document.activeElement !== document.getElementById("wache-minuten"));
  assert.deepEqual(JSON.parse(anfragen.filter((a) => a.url.endsWith("/api/wache")).at(-1).koerper), { minuten: 60 });
  await seite.waitForTimeout(600);
  assert.equal(await seite.inputValue("#wache-minuten"), "60");
  await bild(seite, "waechter");
});

test("ein Poll lässt eine offene Notiz offen und ihre Lage unverändert", async (t) => {
  const u = await aufbauen(t, { addons: { DIDODa: "3.4.1" }, braucht: ["/api/stand", "/api/pakete"] });
  if (!u) return;
  const { adresse, seite: gilde } = u;
  const lang = "<h3>Lange Notiz</h3>" + Array.from({ length: 40 }, (_, i) => `<p>Zeile ${i + 1}</p>`).join("");
  await fetch(gilde + "/demo/notiz?ordner=DIDODa", { method: "POST", body: lang });
  const { seite, anfragen } = await oeffnen(t, adresse, { pollMs: 250 });
  const kasten = karte(seite, "DIDODa").locator("details.neu");
  await kasten.locator("summary").click();
  const textfeld = kasten.locator(".neu-text");
  await seite.waitForFunction(() => document.querySelector("#paketbereich .neu-text.mehr"));
  await textfeld.evaluate((e) => { e.scrollTop = 120; });
  const vorher = anfragen.filter((a) => a.url.includes("/api/pakete")).length;
  await seite.waitForTimeout(1500);
  assert.ok(anfragen.filter((a) => a.url.includes("/api/pakete")).length >= vorher + 3);
  assert.equal(await kasten.getAttribute("open"), "");
  assert.equal(await textfeld.evaluate((e) => e.scrollTop), 120);
  // Scrolled to the end, the fade goes.
  await textfeld.evaluate((e) => { e.scrollTop = e.scrollHeight; });
  await seite.waitForFunction(() => !document.querySelector("#paketbereich .neu-text.mehr"));
  await bild(seite, "notiz-nach-poll");
});

const feindlich = [
  ['<p>gut <b>fett</b> <i>k</i></p><script>window.__boese=1</script>', '<p>gut <b>fett</b> <i>k</i></p>'],
  ['<p onclick="window.__boese=1" style="position:fixed">x</p>', "<p>x</p>"],
  ['<a href="javascript:window.__boese=1">a</a><a href=" JaVaScRiPt:alert(1)">b</a>', "<a>a</a><a>b</a>"],
  ['<a href="https://gilde.example/x?a=1&amp;b=2" onmouseover="x()">c</a>',
    '<a href="https://gilde.example/x?a=1&amp;b=2" target="_blank" rel="noopener noreferrer" referrerpolicy="no-referrer">c</a>'],
  ['<a href="data:text/html,<script>1</script>">d</a><a href="/relativ">e</a>', "<a>d</a><a>e</a>"],
  ['<iframe src="https://x.example"></iframe><object data="x"></object><embed src="y">z', "z"],
  ['<svg><script>window.__boese=1</script><a href="https://x.example">s</a></svg>t', "t"],
  ['<img src=x onerror="window.__boese=1">u', "u"],
  ['<style>body{display:none}</style><link rel=stylesheet href="https://x.example/a.css">v', "v"],
  ['<div class="karte" id="paketbereich"><font color=red>w</font></div>', "w"],
  ['<ul><li><form action="https://x.example"><input value=1></form>l</li></ul>', "<ul><li>l</li></ul>"],
  ['<math><mi xlink:href="javascript:1">m</mi></math>n', "n"],
  ["<template><p>t</p></template><noscript><p>n</p></noscript>o", "o"],
  ['&lt;script&gt;1&lt;/script&gt;', "&lt;script&gt;1&lt;/script&gt;"],
];

test("Bereiniger der Notizen: nur träge Formatierung bleibt", async (t) => {
  const u = await aufbauen(t, { spiel: false, braucht: [] });
  if (!u) return;
  const { seite, dialoge, fehler } = await oeffnen(t, u.adresse);
  for (const [roh, erwartet] of feindlich) {
    const aus = await seite.evaluate((html) => {
      const box = document.createElement("div");
      box.appendChild(neuBereinigen(html));
      return box.innerHTML;
    }, roh);
    assert.equal(aus, erwartet, roh);
  }
  assert.equal(await seite.evaluate(() => window.__boese), undefined);
  assert.deepEqual(dialoge, []);
  assert.deepEqual(fehler, []);
  await bild(seite, "bereiniger-tabelle");
});

test("feindliche Notizen von der Gildenseite laufen nicht und laden nichts", async (t) => {
  const u = await aufbauen(t, { braucht: ["/api/stand", "/api/pakete"] });
  if (!u) return;
  const { adresse, seite: gilde } = u;
  const { seite, dialoge, fehler, anfragen } = await oeffnen(t, adresse);
  await karte(seite, "DIDODa").waitFor();
  // The same notes through the guild site and the card: nothing runs, nothing loads.
  await fetch(gilde + "/demo/notiz?ordner=DIDODa", { method: "POST", body: feindlich.map((f) => f[0]).join("") });
  await seite.reload();
  const notiz = karte(seite, "DIDODa").locator(".neu-text");
  await notiz.waitFor({ state: "attached" });
  await karte(seite, "DIDODa").locator("summary").click();
  await seite.hover("#paketbereich .neu-text p");
  assert.equal(await seite.evaluate(() => window.__boese), undefined);
  assert.equal(await notiz.locator("script, iframe, object, embed, svg, img, style, link, form, math, [style], [onclick]").count(), 0);
  for (const href of await notiz.locator("a[href]").evaluateAll((as) => as.map((a) => a.href))) {
    assert.match(href, /^https?:/);
  }
  const ursprung = new URL(adresse).origin;
  assert.deepEqual(anfragen.filter((a) => !a.url.startsWith(ursprung)), []);
  assert.deepEqual(dialoge, []);
  assert.deepEqual(fehler, []);
  await bild(seite, "bereiniger");
});

test("Daten löschen: zwei Rückfragen, dann die Anfrage", async (t) => {
  const u = await aufbauen(t, { addons: { DIDODa: "3.4.1" }, braucht: ["/api/stand", "/api/pakete"] });
  if (!u) return;
  const { adresse, addOns } = u;
  const { seite, anfragen, dialoge } = await oeffnen(t, adresse, {
    antworten: [false, true, "loeschen", true, " LÖSCHEN "],
  });
  await karte(seite, "DIDODa").waitFor();
  const loeschen = () => anfragen.filter((a) => a.url.endsWith("/api/daten-loeschen"));

  await seite.click("#daten-loeschen");
  assert.equal(dialoge.length, 1);
  assert.ok(dialoge[0].text.startsWith(
    'Alle Daten von DIDODa, Raidrahmen <Krumfelden> & "Freunde", Quenvar, ROVuruvo löschen?\n\n'));
  assert.ok(dialoge[0].text.includes(`aller Charaktere in ${addOns}, dazu die Lieferung der App.`));
  assert.ok(dialoge[0].text.endsWith("\n\nWorld of Warcraft muss dafür geschlossen sein."));

  await seite.click("#daten-loeschen");
  await seite.locator("#meldung .nachricht", { hasText: "Nichts gelöscht." }).waitFor();
  assert.equal(dialoge[2].art, "prompt");
  assert.equal(dialoge[2].text, 'Zur Bestätigung "löschen" eingeben:');
  assert.equal(loeschen().length, 0);

  await seite.click("#daten-loeschen");
  await seite.waitForFunction(() => !document.getElementById("daten-loeschen").disabled &&
    document.querySelector("#meldung .nachricht") && !/Nichts/.test(document.getElementById("meldung").textContent));
  assert.equal(loeschen().length, 1);
  const koerper = JSON.parse(loeschen()[0].koerper);
  assert.equal(koerper.installation, 0);
  assert.deepEqual([...koerper.ordner].sort(), ["DIDODa", "Krumfelden_Raidrahmen", "Quenvar", "ROVuruvo"]);
  await bild(seite, "daten-loeschen");
});

test("Gildenseite gestört: Band und Bereich zeigen es", async (t) => {
  const u = await aufbauen(t, { braucht: ["/api/stand", "/api/pakete"] });
  if (!u) return;
  const { adresse, seite: gilde } = u;
  await fetch(gilde + "/demo/stoerung?an=1", { method: "POST" });
  const { seite } = await oeffnen(t, adresse);
  await seite.getByText("Die Gildenseite war nicht erreichbar.").waitFor();
  assert.equal(await text(seite, "#band-seite"), "offline");
  assert.equal(await text(seite, "#band-seite-neben"), "nicht erreichbar");
  assert.equal(await text(seite, "#band-addon-neben"), "Gildenseite nicht erreichbar");
  await bild(seite, "gildenseite-gestoert");
});

// Size text and the band's singular, straight from the page's own functions.
test("Größenangaben und Band-Einzahl", async (t) => {
  const u = await aufbauen(t, { spiel: false, braucht: [] });
  if (!u) return;
  const { adresse } = u;
  const { seite } = await oeffnen(t, adresse);
  const groessen = await seite.evaluate(() =>
    [0, undefined, 512, 1024 * 1023, 1024 * 1024, 2.5 * 1024 * 1024].map((b) => groesse(b)));
  assert.deepEqual(groessen, ["", "", "1 KB", "1023 KB", "1.0 MB", "2.5 MB"]);
  const neben = await seite.evaluate(() => {
    bandAusPaketen([{ name: "A", installiert: true, aktuell: "1", fassung: "1" }], true);
    const eins = document.getElementById("band-seite-neben").textContent;
    bandAusPaketen([{ name: "A" }, { name: "B" }], true);
    return [eins, document.getElementById("band-seite-neben").textContent, document.getElementById("band-addon").textContent];
  });
  assert.deepEqual(neben, ["1 Addon im Angebot", "2 Addons im Angebot", "keins"]);
  await bild(seite, "groessen-und-band");
});
