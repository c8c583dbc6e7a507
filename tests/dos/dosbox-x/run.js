// Runs one DOS session in DOSBox-X, built for WebAssembly (npm's `emulators`), as the DOS tests run
// DOSBox: host folders as drives, one batch file from C:, and the folders brought up to date with what
// the session left in them.
//
//   node run.js JOB.json
//
// JOB: {"drives": [{"letter": "C", "folder": "/tmp/x", "cdrom": false, "image": ""}], "cpu": "386",
// "cycles": "max", "machine": "svga_s3"}. A drive with an image mounts that FAT image file instead of a
// folder, and the image is written back. The session has its own copy of every file: each in a buffer
// of its own (a small Buffer shares Node's pool, which would hand the emulator the wrong bytes). The
// shell's end sends no event, so the batch's last line makes a marker file, which is waited for. The
// emulator itself crashes now and then (a WebAssembly trap, always thrown, never a wrong result): this
// then exits with status 3, and the caller runs the session again from the same files, which are
// written back only after a session that ended. Exits 0 when the session ran and ended.
"use strict";
const fs = require("fs");
const path = require("path");

require("emulators");
const emulators = globalThis.emulators;
emulators.pathPrefix = path.dirname(require.resolve("emulators")) + "/";

const kMarker = "M/DONE.TXT";
const kTimeoutMs = 60000;

// The files under `folder`, for the session's copy, and the empty folders among them, which the batch
// makes (a session's copy holds folders only as the paths of its files).
function filesOf(folder, into, prefix, emptyFolders) {
  for (const name of fs.readdirSync(folder)) {
    const full = path.join(folder, name);
    if (fs.statSync(full).isDirectory()) {
      if (fs.readdirSync(full).length === 0) emptyFolders.push(prefix + name);
      filesOf(full, into, prefix + name + "/", emptyFolders);
    } else {
      into.push({ path: prefix + name, contents: new Uint8Array(fs.readFileSync(full)) });
    }
  }
  return into;
}

function config(job, emptyFolders) {
  let autoexec = "";
  for (const drive of job.drives) {
    const letter = drive.letter.toUpperCase();
    if (drive.image) {
      autoexec += `imgmount ${letter} img${letter}.img -t ${letter === "A" || letter === "B" ? "floppy" : "hdd"}\n`;
    } else {
      autoexec += `mount ${letter} ${letter}${drive.cdrom ? " -t cdrom" : ""}\n`;
    }
  }
  for (const folder of emptyFolders) autoexec += `mkdir ${folder[0]}:\\${folder.slice(2).replace(/\//g, "\\")}\n`;
  autoexec += "mount M M\nc:\ncall RUN.BAT\nECHO done>M:\\DONE.TXT\n";
  return `[dosbox]\nmachine=${job.machine || "svga_s3"}\nmemsize=4\n` +
    `[cpu]\ncore=normal\ncputype=${job.cpu || "auto"}\ncycles=${job.cycles || "max"}\n` +
    `[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[autoexec]\n${autoexec}`;
}

function find(tree, parts) {
  let node = tree;
  for (const part of parts) {
    node = (node.nodes || []).find((n) => n.name === part);
    if (!node) return null;
  }
  return node;
}

// The host folder made equal to the session's copy of it.
async function writeBack(ci, node, emulated, folder) {
  const kept = new Set();
  for (const child of node.nodes || []) {
    kept.add(child.name);
    const host = path.join(folder, child.name);
    if (child.nodes !== null) {
      fs.mkdirSync(host, { recursive: true });
      await writeBack(ci, child, emulated + child.name + "/", host);
    } else {
      fs.writeFileSync(host, await ci.fsReadFile(emulated + child.name));
    }
  }
  for (const name of fs.readdirSync(folder)) {
    if (!kept.has(name)) fs.rmSync(path.join(folder, name), { recursive: true, force: true });
  }
}

async function session(job) {
  const files = [{ path: "M/.keep", contents: new Uint8Array(1) }];
  const emptyFolders = [];
  for (const drive of job.drives) {
    const letter = drive.letter.toUpperCase();
    if (drive.image) {
      files.push({ path: `img${letter}.img`, contents: new Uint8Array(fs.readFileSync(drive.image)) });
    } else if (filesOf(drive.folder, files, letter + "/", emptyFolders).every((f) => !f.path.startsWith(letter + "/"))) {
      files.push({ path: `${letter}/.keep`, contents: new Uint8Array(1) });  // a drive with nothing in it
    }
  }
  files.push({ path: ".jsdos/dosbox.conf", contents: new TextEncoder().encode(config(job, emptyFolders)) });
  const ci = await emulators.dosboxXNode(files);
  try {
    const started = Date.now();
    for (;;) {
      if (Date.now() - started > kTimeoutMs) throw new Error("the session did not end");
      await new Promise((resolve) => setTimeout(resolve, 25));
      if (find(await ci.fsTree(), kMarker.split("/"))) break;
    }
    const tree = await ci.fsTree();
    for (const drive of job.drives) {
      const letter = drive.letter.toUpperCase();
      if (drive.image) {
        fs.writeFileSync(drive.image, await ci.fsReadFile(`img${letter}.img`));
      } else if (!drive.cdrom) {
        const node = find(tree, [letter]);
        node.nodes = node.nodes.filter((n) => n.name !== ".keep");
        await writeBack(ci, node, letter + "/", drive.folder);
      }
    }
  } finally {
    await ci.exit();
  }
}

// A crash of the emulator's own (a WebAssembly trap) may come from any of its callbacks, not only
// through the session's promises; its state is gone then, so the session is run again in a new process
// (exit status 3) by whoever started this one.
function crashed(error) {
  const text = String(error && error.message ? error.message : error);
  process.stderr.write(`the emulator crashed: ${text.split("\n")[0].slice(0, 300)}\n`);
  process.exit(3);
}
process.on("uncaughtException", crashed);
process.on("unhandledRejection", crashed);

(async () => {
  const job = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
  try {
    await session(job);
    process.exit(0);
  } catch (error) {
    if (String(error).includes("did not end")) {
      process.stderr.write("the session did not end\n");
      process.exit(1);
    }
    crashed(error);
  }
})();
