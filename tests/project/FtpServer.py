# A real FTP server for the upload tests: serves ROOT to one user on 127.0.0.1, on a port the
# system chooses, printed on the first line.  With REFUSE, storing a file of that name is
# answered like a full disk.
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password = sys.argv[1:4]
refuse = sys.argv[4] if len(sys.argv) > 4 else None


class Handler(FTPHandler):
    def ftp_STOR(self, file, mode="w"):
        if refuse and os.path.basename(file) == refuse:
            self.respond("552 Requested file action aborted: exceeded storage allocation.")
            return
        return super().ftp_STOR(file, mode)


authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
Handler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
