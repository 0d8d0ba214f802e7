#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A folder seen through FUSE as a school's file server shows it: every call on it waits --delay-ms
first, and while the file --hold names exists, every call waits until it is removed (a server that
stopped answering, and came back); while the file --fail names exists, every call fails with an I/O
error (EIO). It reports no changes to watchers, as network file systems do not. With --fail-sync,
every fsync fails with EIO, as a share's does when the server lost the bytes.

Usage: slowfs.py SOURCE MOUNTPOINT [--delay-ms MS] [--hold FILE] [--fail FILE] [--fail-sync]
Runs in the foreground until unmounted (umount -l MOUNTPOINT, or fusermount -u)."""

import argparse
import errno
import os
import sys
import time

from fusepy import FUSE, FuseOSError, Operations


class SlowFolder(Operations):
    def __init__(self, root, delay, hold, fail=None, fail_sync=False):
        self.root = root
        self.delay = delay
        self.hold = hold
        self.fail = fail
        self.fail_sync = fail_sync

    def __call__(self, op, path, *args):
        while op not in ("init", "destroy") and self.hold and os.path.exists(self.hold):
            time.sleep(0.05)
        if op not in ("init", "destroy") and self.fail and os.path.exists(self.fail):
            raise FuseOSError(errno.EIO)
        if self.delay:
            time.sleep(self.delay)
        return super().__call__(op, self.root + path, *args)

    def access(self, path, mode):
        if not os.access(path, mode):
            raise FuseOSError(errno.EACCES)

    def getattr(self, path, fh=None):
        st = os.lstat(path)
        return {key: getattr(st, key) for key in (
            "st_atime", "st_ctime", "st_gid", "st_mode", "st_mtime", "st_nlink", "st_size", "st_uid",
            "st_ino")}

    def readdir(self, path, fh):
        return [".", ".."] + os.listdir(path)

    def readlink(self, path):
        return os.readlink(path)

    def statfs(self, path):
        st = os.statvfs(path)
        return {key: getattr(st, key) for key in (
            "f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files", "f_flag",
            "f_frsize", "f_namemax")}

    def chmod(self, path, mode):
        return os.chmod(path, mode)

    def chown(self, path, uid, gid):
        return os.chown(path, uid, gid)

    def mkdir(self, path, mode):
        return os.mkdir(path, mode)

    def rmdir(self, path):
        return os.rmdir(path)

    def unlink(self, path):
        return os.unlink(path)

    def symlink(self, name, target):
        return os.symlink(target, name)

    def rename(self, old, new):
        return os.rename(old, self.root + new)

    def link(self, target, name):
        return os.link(self.root + name, target)

    def utimens(self, path, times=None):
        return os.utime(path, times)

    def open(self, path, flags):
        return os.open(path, flags)

    def create(self, path, mode, fi=None):
        return os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, mode)

    def read(self, path, length, offset, fh):
        return os.pread(fh, length, offset)

    def write(self, path, data, offset, fh):
        return os.pwrite(fh, data, offset)

    def truncate(self, path, length, fh=None):
        with open(path, "r+") as f:
            f.truncate(length)

    def flush(self, path, fh):
        return os.fsync(fh)

    def release(self, path, fh):
        return os.close(fh)

    def fsync(self, path, datasync, fh):
        if self.fail_sync:
            raise FuseOSError(errno.EIO)
        return os.fsync(fh)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source")
    parser.add_argument("mountpoint")
    parser.add_argument("--delay-ms", type=float, default=0)
    parser.add_argument("--hold")
    parser.add_argument("--fail")
    parser.add_argument("--fail-sync", action="store_true")
    args = parser.parse_args()
    FUSE(SlowFolder(os.path.realpath(args.source), args.delay_ms / 1000, args.hold, args.fail, args.fail_sync),
         args.mountpoint, foreground=True, nothreads=False, allow_other=True, fsname="slowfs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
